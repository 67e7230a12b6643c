/*
 * Reads fee accounts, payments and pupil labels from database rows and holds the rules that their
 * values must meet. The larger records are put together from the smaller readers, which all take
 * their columns from the same row, so a query has to select the columns of each part. The readers
 * do not validate; isValid, isPlanOf and isPaymentTime are separate checks that a caller has to
 * make. The functions at the end shape amounts, dates and optional texts for display.
 */
#include "features/finance/domain/fee_records.h"

#include "data/database/row.h"
#include "features/finance/domain/finance_settings.h"
#include "features/finance/domain/installment_plan.h"

namespace merovia {

FeeAmounts FeeAmounts::fromRow(const Row& row) {
    return {
        .annualFeeCents = row.integer("annual_fee_cents"),
        .discountCents = row.integer("discount_cents"),
        .siblingDiscountCents = row.integer("sibling_discount_cents"),
        .scholarshipCents = row.integer("scholarship_cents"),
    };
}

// The single amounts are tested first, so the net fee is only worked out from amounts within
// range. A fee of 100000 with reductions of 60000 and 50000 passes each single test but leaves
// -10000, and is refused.
bool FeeAmounts::isValid() const {
    const auto isAmount = [](Cents cents) { return cents >= 0 && cents <= maximumCents; };
    return isAmount(annualFeeCents) && isAmount(discountCents) && isAmount(siblingDiscountCents) &&
           isAmount(scholarshipCents) && netFee() >= 0;
}

FinanceAccount FinanceAccount::fromRow(const Row& row) {
    return {
        .studentId = row.integer("student_id"),
        .schoolYear = row.text("school_year"),
        .fees = FeeAmounts::fromRow(row),
        .paymentPlanJson = row.optionalText("payment_plan_json"),
        .note = row.optionalText("note"),
        .updatedAt = row.text("updated_at"),
    };
}

// Asks only whether the text can be decoded. A plan with an empty list of instalments passes here,
// while isPlanOf refuses it.
bool FinanceAccount::isReadablePlan(const OptionalText& planJson) {
    return isBlank(planJson) || tryDecodeInstallmentPlan(*planJson).has_value();
}

bool FinanceAccount::isPlanOf(const OptionalText& planJson, const FeeAmounts& fees) {
    if (isBlank(planJson))
        return true;
    const std::optional<InstallmentPlan> plan = tryDecodeInstallmentPlan(*planJson);
    // An empty plan is refused even when the net fee is 0, where its total would match.
    if (!plan || plan->empty())
        return false;
    Cents total = 0;
    for (const InstallmentItem& item : *plan)
        total += item.amountCents;
    // The match must be exact to the kuruş, which createInstallmentPlan makes possible by
    // spreading the remainder over the first instalments.
    return total == fees.netFee();
}

FinancePayment FinancePayment::fromRow(const Row& row) {
    return {
        .id = row.integer("id"),
        .studentId = row.integer("student_id"),
        .schoolYear = row.text("school_year"),
        .amountCents = row.integer("amount_cents"),
        .paymentDate = row.text("payment_date"),
        .paymentMethod = row.text("payment_method"),
        .receiptNo = row.optionalText("receipt_no"),
        .note = row.optionalText("note"),
        .isCancelled = row.flag("is_cancelled"),
        .createdAt = row.text("created_at"),
    };
}

const Vocabulary& FinancePayment::deskMethods() {
    static const Vocabulary methods = {
        {"NAKIT", "Nakit"}, {"BANKA", "Banka / Havale"}, {"KART", "Banka Kartı"}};
    return methods;
}

const Vocabulary& FinancePayment::remoteMethods() {
    static const Vocabulary methods = {
        {"NAKIT", "Nakit"}, {"KART", "Kart"}, {"HAVALE", "Havale"}, {"EFT", "EFT"}};
    return methods;
}

// Starts with the desk methods and appends the remote ones whose key is still missing, here HAVALE
// and EFT. A key in both lists keeps its desk label, so KART reads "Banka Kartı" and not "Kart".
const Vocabulary& FinancePayment::allMethods() {
    static const Vocabulary methods = [] {
        Vocabulary all = deskMethods();
        std::ranges::copy_if(remoteMethods(), std::back_inserter(all),
                             [&all](const Term& method) { return !hasKey(all, method.key); });
        return all;
    }();
    return methods;
}

// The caller picks the vocabulary, and with it which methods pass: HAVALE is valid against
// remoteMethods but not against deskMethods.
bool FinancePayment::isValid(const Vocabulary& methods) const {
    return amountCents >= 1 && amountCents <= maximumCents && isSchoolYear(schoolYear) &&
           hasKey(methods, paymentMethod);
}

// The lower bound compares local calendar days, the upper one exact times, so a time later today
// is refused.
bool FinancePayment::isPaymentTime(const Timestamp& date, const Timestamp& now) {
    return date.toLocal().date() >= earliestDay() && date <= now;
}

PupilLabel PupilLabel::fromRow(const Row& row) {
    return {
        .schoolNo = row.optionalText("school_no"),
        .firstName = row.text("first_name"),
        .lastName = row.text("last_name"),
        .level = row.optionalText("level"),
        .branch = row.optionalText("branch"),
    };
}

QString PupilLabel::classLabel() const {
    return orDash(level) + " / " + orDash(branch);
}

// The id is the pupil's here, whereas FinancePayment reads the payment's id from a column of the
// same name.
StudentSummary StudentSummary::fromRow(const Row& row) {
    return {
        .id = row.integer("id"),
        .pupil = PupilLabel::fromRow(row),
        .guardianName = row.optionalText("guardian_name"),
        .guardianPhone = row.optionalText("guardian_phone"),
        .fees = FeeAmounts::fromRow(row),
        .paymentPlanJson = row.optionalText("payment_plan_json"),
        .paidCents = row.integer("paid_cents"),
        .accountUpdatedAt = row.optionalText("account_updated_at"),
    };
}

// Both parts read one row, in which "id" must be the payment's; the pupil's is taken from
// "student_id".
PeriodPayment PeriodPayment::fromRow(const Row& row) {
    return {FinancePayment::fromRow(row), PupilLabel::fromRow(row)};
}

QString groupedMoney(Cents cents) {
    return money(cents, MoneyStyle::Grouped);
}

// For the 17th this adds 1 - 17 = -16 days, which gives the 1st; for the 1st it adds none.
QDate monthStartOf(QDate day) {
    return day.addDays(1 - day.day());
}

QString orDash(const OptionalText& text) {
    return nullIfBlank(text).value_or("-");
}

QString payerOrUnknown(const QString& payerName) {
    return nullIfBlank(payerName).value_or("Belirtilmedi");
}

// A blank payer drops the "Ödeyen: " prefix as well. With a payer and a blank note the result is
// "Ödeyen: Ayşe Kaya", without the separator.
OptionalText paymentNote(const QString& payerName, const QString& note) {
    const QString payer = isBlank(payerName) ? QString() : "Ödeyen: " + payerName.trimmed();
    return nullIfBlank(joinNonBlank({payer, note}, " • "));
}

} // namespace merovia
