/*
 * Lets the user edit one pupil's fees and build an instalment plan from them. The edited state is
 * split: amounts and note live in the text fields, while the plan lives as JSON in account_.
 * setAccount() fills both, and account() joins them again. A new plan goes from the button through
 * the date picker to createPlan(), and reaches storage only if onSave does so.
 */
#include "features/finance/presentation/account_form.h"

#include "base/clock.h"
#include "features/finance/presentation/installment_rows.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

AccountForm::AccountForm(Callback onFeesEdited, Callback onSave) {
    // The inner handler copies the callback, because the constructor's parameter is gone by the
    // time a field changes.
    const auto amountField = [&onFeesEdited](const QString& label) {
        return moneyField({.label = label, .onChange = [onFeesEdited](const QString&) { onFeesEdited(); }});
    };
    annualFee_ = amountField("Yıllık / dönemlik ücret");
    discount_ = amountField("Genel indirim");
    siblingDiscount_ = amountField("Kardeş indirimi");
    scholarship_ = amountField("Burs tutarı");
    installmentCount_ = new TextField({.label = "Taksit sayısı", .value = "10", .filter = digitsOf});
    Button* planButton = outlinedButton("Taksit planı oluştur", "event_repeat", [this] { askForPlan(); });
    note_ =
        new TextField({.label = "Hesap açıklaması", .maximumLength = FinanceAccount::noteRule.maximumLength});
    saveButton_ = tonalButton("Ücret Bilgisini Kaydet", "save", [this, onSave] {
        if (!validateFields(this))
            return;
        // Field validation has to come first, since value() throws while an amount cannot be read.
        if (!fees().value().isValid()) {
            showNotice(this, "İndirimler ve burs toplamı ücreti aşamaz.");
            return;
        }
        // An amount may have been edited after the plan was made, so the plan is compared with the
        // fees as they stand now.
        if (!FinanceAccount::isPlanOf(account_.paymentPlanJson, fees().value())) {
            showNotice(this, FinanceAccount::planMismatch);
            return;
        }
        onSave();
    });
    setLayout(column({
        evenRow({annualFee_, discount_}),
        evenRow({siblingDiscount_, scholarship_}),
        text("Ödeme planı", TextStyle::Title),
        row({grow(installmentCount_), aligned(planButton, Qt::AlignBottom)}),
        installments_,
        row({grow(note_), aligned(saveButton_, Qt::AlignBottom)}),
    }));
}

void AccountForm::setAccount(const FinanceAccount& account, Cents paidCents) {
    // Both members are set before showPlan(), which reads them.
    account_ = account;
    paidCents_ = paidCents;
    annualFee_->setValue(moneyInput(account.fees.annualFeeCents));
    discount_->setValue(moneyInput(account.fees.discountCents));
    siblingDiscount_->setValue(moneyInput(account.fees.siblingDiscountCents));
    scholarship_->setValue(moneyInput(account.fees.scholarshipCents));
    note_->setValue(account.note.value_or(""));
    showPlan();
}

FinanceAccount AccountForm::account() const {
    // Starting from the stored account keeps the plan and whatever else has no field here.
    FinanceAccount edited = account_;
    edited.fees = fees().value();
    edited.note = note_->value();
    return edited;
}

std::optional<FeeAmounts> AccountForm::fees() const {
    try {
        return FeeAmounts{parseMoney(annualFee_->value()), parseMoney(discount_->value()),
                          parseMoney(siblingDiscount_->value()), parseMoney(scholarship_->value())};
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

void AccountForm::askForPlan() {
    // toInt() gives 0 for empty or unreadable text, so the lower bound catches that too.
    const int count = installmentCount_->trimmed().toInt();
    if (count < 1 || count > maximumInstallmentCount) {
        showNotice(this, "Taksit sayısı 1 ile 60 arasında olmalıdır.");
        return;
    }
    if (!validateFields(this))
        return;
    const QDate today = Clock::today();
    // In 2030 this allows 1 January 2029 to 1 January 2035.
    const DateRange range = {QDate(today.year() - 1, 1, 1), QDate(today.year() + 5, 1, 1)};
    pickDate(
        this, today, range, [this, count](QDate first) { createPlan(count, first); },
        "İlk taksit tarihini seçin");
}

void AccountForm::createPlan(int count, QDate firstDueDate) {
    // Reductions that use up the whole fee leave nothing to divide, so the old plan stays.
    const Cents netFee = fees().value().netFee();
    if (netFee <= 0) {
        showNotice(this, "Önce indirimlerden sonra kalan ücreti girin.");
        return;
    }
    account_.paymentPlanJson = encodeInstallmentPlan(createInstallmentPlan(count, firstDueDate, netFee));
    showPlan();
}

void AccountForm::showPlan() {
    const InstallmentPlan plan = decodeInstallmentPlan(account_.paymentPlanJson);
    // Without a plan, the count the user typed is kept.
    if (!plan.empty())
        installmentCount_->setValue(QString::number(plan.size()));
    installments_->setContent(
        plannedInstallmentRows(calculateInstallmentStates(plan, paidCents_, Clock::today())));
    installments_->setVisible(!plan.empty());
}

} // namespace merovia
