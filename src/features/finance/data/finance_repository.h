#pragma once

#include "base/record_version.h"
#include "core/security/repository.h"
#include "features/finance/domain/association_entry.h"
#include "features/finance/domain/fee_records.h"
#include "features/finance/domain/finance_settings.h"
#include "features/finance/domain/payment_proof.h"

namespace merovia {

/// A payment as it is entered at the office.
struct NewPayment {
    Id studentId = 0;
    QString schoolYear;
    Cents amountCents = 0;
    QString paymentMethod;
    QString receiptNo; ///< made up when blank
    QString payerName;
    QString note;
};

/// What a stored payment's receipt is made from.
struct AddedPayment {
    Id id = 0;
    QString receiptNo;
    Timestamp paymentDate;
    QString receivedBy;
};

/// The school's money data. Every operation checks the finance right anew, and every change is one
/// transaction with its audit record.
class FinanceRepository : public Repository {
public:
    using Repository::Repository;

    static constexpr const char* auditCategory = "AIDAT";

    static bool canAccess(const AppUser& user);

    /// The session's user, if that user may handle money; else AuthorizationException.
    AppUser requireFinance() const;

    FinanceSettings getSettings() const;
    QString getSchoolName() const;
    void saveModuleSettings(const FinanceSettings& settings) const;

    /// The year as it is stored, blank or not; today's school year when none is.
    static QString storedSchoolYear();

    /// Every active pupil, by class and name.
    std::vector<StudentSummary> getStudentSummaries(const QString& schoolYear) const;
    std::optional<FinanceAccount> getAccount(const QString& schoolYear, Id studentId) const;

    /// Stamps the account with the present time. With `readVersion`, an account that changed since then is
    /// refused with StaleRecordError.
    void saveAccount(FinanceAccount account,
                     const std::optional<ReadVersion>& readVersion = std::nullopt) const;

    // Newest first, cancelled ones included.
    std::vector<PeriodPayment> getPeriodPayments(const QString& schoolYear) const;
    std::vector<FinancePayment> getPayments(const QString& schoolYear, Id studentId) const;

    PaymentTotals getPaymentTotals(const QString& schoolYear) const;
    AddedPayment addPayment(const NewPayment& payment) const;
    void cancelPayment(Id paymentId) const;

    /// The pending ones first, then the newest.
    std::vector<PaymentProof> getPaymentProofs(const QString& schoolYear) const;
    QByteArray getPaymentProofDocument(Id proofId) const;
    void submitPaymentProof(const QString& schoolYear, const NewPaymentProof& proof) const;
    void reviewPaymentProof(Id proofId, ProofDecision decision) const;

    /// Newest first.
    std::vector<AssociationEntry> getAssociationEntries(const QString& schoolYear) const;
    void addAssociationEntry(const QString& schoolYear, const AssociationEntry& entry) const;
};

} // namespace merovia
