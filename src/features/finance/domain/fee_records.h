#pragma once

#include "base/money.h"
#include "base/text.h"
#include "base/vocabulary.h"
#include "core/format/person_name.h"
#include "data/database/sql_value.h"

namespace merovia {

class Row;

/// A year's fee and what is taken off it.
struct FeeAmounts {
    Cents annualFeeCents = 0;
    Cents discountCents = 0;
    Cents siblingDiscountCents = 0;
    Cents scholarshipCents = 0;

    static FeeAmounts fromRow(const Row& row);

    /// Negative when the reductions exceed the fee.
    Cents netFee() const { return annualFeeCents - discountCents - siblingDiscountCents - scholarshipCents; }

    /// What an account may hold, whoever saves it: each amount from 0 to the largest there can be, and
    /// reductions that leave no less than nothing of the fee.
    bool isValid() const;
};

/// What one pupil is charged in one school year.
struct FinanceAccount {
    Id studentId = 0;
    QString schoolYear;
    FeeAmounts fees;
    OptionalText paymentPlanJson;
    OptionalText note;
    QString updatedAt;

    static constexpr TextRule noteRule = {500};

    static FinanceAccount fromRow(const Row& row);

    /// No plan, or one that the payment centre can read in full.
    static bool isReadablePlan(const OptionalText& planJson);

    /// No plan, or one of 1 to 60 instalments that add up to the fee that is left after the reductions, as
    /// the payment centre builds them.
    static bool isPlanOf(const OptionalText& planJson, const FeeAmounts& fees);
    static constexpr const char* planMismatch =
        "Taksit planının toplamı indirimlerden sonra kalan ücrete eşit değil. Taksit planını yeniden oluşturun.";
};

/// Money that was received. A payment is never deleted, only cancelled.
struct FinancePayment {
    Id id = 0;
    Id studentId = 0;
    QString schoolYear;
    Cents amountCents = 0;
    QString paymentDate; ///< a date with a time, or the date alone for an approved proof
    QString paymentMethod;
    OptionalText receiptNo;
    OptionalText note;
    bool isCancelled = false;
    QString createdAt;

    static constexpr TextRule receiptNoRule = {50};
    static constexpr TextRule noteRule = {500};
    static constexpr TextRule payerNameRule = {100};

    static FinancePayment fromRow(const Row& row);

    /// The first day that a payment can be dated with: the payment proof form offers none before it.
    static QDate earliestDay() { return {2000, 1, 1}; }

    /// From the first day of `earliestDay` to `now`: the payment centre dates a payment when it is taken, and
    /// a proof with a day that has begun.
    static bool isPaymentTime(const Timestamp& date, const Timestamp& now);

    /// The stored note holds the payer too, and must still fit the column's limit.
    static bool isNoteWithinLimit(const OptionalText& note) {
        return !note || note->size() <= noteRule.maximumLength;
    }
    static constexpr const char* noteTooLong =
        "Ödeme açıklaması, ödeyenin adıyla birlikte 500 karakteri aşıyor. Açıklamayı kısaltın.";

    /// The ways of paying that the payment centre offers, and so all that an offline PC sends.
    static const Vocabulary& deskMethods();

    /// The ways of paying that remote management offers.
    static const Vocabulary& remoteMethods();

    /// Every way of paying that the program records, in any version of its screens.
    static const Vocabulary& allMethods();

    /// What a payment must be, wherever it comes from: at least one kuruş and at most the largest amount,
    /// a school year as the settings take one, and one of the given ways of paying.
    bool isValid(const Vocabulary& methods) const;
};

/// How lists and reports name a pupil.
struct PupilLabel {
    OptionalText schoolNo;
    QString firstName;
    QString lastName;
    OptionalText level;
    OptionalText branch;

    static PupilLabel fromRow(const Row& row);

    QString fullName() const { return merovia::fullName(firstName, lastName); }

    /// "5 / B", with a dash for what is missing.
    QString classLabel() const;
};

/// An active pupil with the year's fees and what has been paid of them.
struct StudentSummary {
    Id id = 0;
    PupilLabel pupil;
    OptionalText guardianName;
    OptionalText guardianPhone;
    FeeAmounts fees;
    OptionalText paymentPlanJson;
    Cents paidCents = 0;
    OptionalText accountUpdatedAt; ///< as stored; none without an account

    static StudentSummary fromRow(const Row& row);

    /// Negative for an overpaid account.
    Cents remainingCents() const { return fees.netFee() - paidCents; }
};

/// A payment together with its pupil, who may have left the school.
struct PeriodPayment {
    FinancePayment payment;
    PupilLabel pupil;

    static PeriodPayment fromRow(const Row& row);
};

/// What the overview and the reports say of a school year's payments.
struct PaymentTotals {
    qint64 count = 0; ///< cancelled ones included
    Cents collectedThisMonth = 0;
};

/// "1.250,75 TL", as the payment centre shows every amount.
QString groupedMoney(Cents cents);

/// The first day of that day's month.
QDate monthStartOf(QDate day);

/// The trimmed text, or a dash for a blank one.
QString orDash(const OptionalText& text);

/// Who paid, as the guardian is named on a receipt and in a payment's note.
QString payerOrUnknown(const QString& payerName);

/// "Ödeyen: Ayşe Kaya • Eylül taksiti". A blank part is left out; none when both are blank.
OptionalText paymentNote(const QString& payerName, const QString& note);

} // namespace merovia
