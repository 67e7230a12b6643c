#pragma once

#include "base/money.h"
#include "base/text.h"
#include "base/timestamp.h"

namespace merovia {

/// The kinds of change that an offline management PC hands to the call computer.
namespace SyncEventType {
inline constexpr const char* studentUpsert = "STUDENT_UPSERT";
inline constexpr const char* financeAccountUpsert = "FINANCE_ACCOUNT_UPSERT";
inline constexpr const char* financePaymentAdd = "FINANCE_PAYMENT_ADD";
} // namespace SyncEventType

/// A pupil as just saved. Both sides know a pupil by the school number.
struct StudentSyncEvent {
    QString schoolNo;
    QString firstName;
    QString lastName;
    OptionalText className;
    OptionalText branchName;
    OptionalText guardianName;
    OptionalText guardianPhone;
    OptionalText siblingGroup;
    QString specialStatusColor = "NONE";
    OptionalText specialStatusNote;
    QString pin; ///< as typed in that save; empty when the PIN stays
    Timestamp updatedAt;
};

/// A pupil's fee account of one school year as just saved.
struct FinanceAccountSyncEvent {
    QString schoolNo;
    QString schoolYear;
    Cents annualFeeCents = 0;
    Cents discountCents = 0;
    Cents siblingDiscountCents = 0;
    Cents scholarshipCents = 0;
    QString paymentPlanJson;
    QString note;
};

/// A payment as just stored.
struct FinancePaymentSyncEvent {
    QString schoolNo;
    QString schoolYear;
    Cents amountCents = 0;
    QString paymentMethod;
    QString receiptNo;
    QString payerName;
    QString note;
    QString paymentDate; ///< the stored text
};

} // namespace merovia
