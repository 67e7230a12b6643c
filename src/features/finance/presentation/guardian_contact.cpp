#include "features/finance/presentation/guardian_contact.h"

#include "core/format/web_links.h"
#include "core/platform/uri_launcher.h"
#include "features/finance/data/finance_repository.h"
#include "features/finance/domain/guardian_messages.h"
#include "features/finance/presentation/installment_rows.h"
#include "ui/kit.h"

namespace merovia {
namespace {

using namespace ui;

constexpr const char* whatsAppFailure = "WhatsApp Web açılamadı: ";

BankDetails savedBankDetails() {
    return FinanceRepository().getSettings().bank;
}

Card* balanceOf(const AccountStanding& account) {
    const Cents remaining = account.remainingCents();
    Label* balance =
        text(remaining < 0 ? "Fazla ödeme " + groupedMoney(-remaining) : "Kalan " + groupedMoney(remaining),
             TextStyle::Title);
    auto* lines = column({text("Tahakkuk " + groupedMoney(account.fees.netFee())),
                          text("Ödenen " + groupedMoney(account.paidCents)),
                          balance->colored(remaining > 0 ? theme::danger : theme::success)},
                         theme::smallGap);
    return (new Card(lines))->colored(theme::page);
}

QLayout* bankRow(const BankDetails& bank) {
    Label* holder = bank.accountHolder.isEmpty() ? nullptr : text(bank.accountHolder, TextStyle::Strong);
    return row({iconBadge("account_balance"), grow(column({holder, new SelectableText(bank.iban)}, 0))});
}

} // namespace

void GuardianContact::openSummary() const {
    Task(owner_).run(savedBankDetails,
                     [contact = *this](const BankDetails& bank) { contact.showSummary(bank); });
}

void GuardianContact::showSummary(const BankDetails& bank) const {
    Items content = {text(account_.pupil.fullName() + " · " + period_->schoolYear(), TextStyle::Strong),
                     balanceOf(account_)};
    if (!bank.iban.isEmpty())
        content.push_back(bankRow(bank));
    if (!account_.installments.empty())
        content.insert(content.end(), {divider(), remainingInstallmentRows(account_.installments)});

    auto* dialog = new Dialog(owner_, "Veli ödeme özeti", 560);
    dialog->setContent(content);
    if (account_.remainingCents() > 0 && !bank.iban.isEmpty())
        dialog->addButton(tonalButton("WhatsApp ile IBAN hazırla", "chat",
                                      [contact = *this] { contact.openWhatsAppIban(); }));
    dialog->addCancelButton("Kapat");
    dialog->open();
}

void GuardianContact::openWhatsAppReminder() const {
    if (checkPhone())
        openWhatsApp(reminderMessage(*period_, account_));
}

void GuardianContact::openWhatsAppIban() const {
    if (!checkPhone())
        return;
    Task(owner_)
        .failurePrefix(whatsAppFailure)
        .run(savedBankDetails, [contact = *this](const BankDetails& bank) {
            if (isTurkishIban(normalizeIban(bank.iban)))
                contact.openWhatsApp(ibanMessage(*contact.period_, contact.account_, bank));
            else
                showNotice(contact.owner_, "Önce geçerli okul IBAN bilgisini kaydedin.");
        });
}

bool GuardianContact::checkPhone() const {
    const bool hasPhone = !isBlank(account_.guardianPhone);
    if (!hasPhone)
        showNotice(owner_, "Bu öğrenci için veli telefonu kayıtlı değil.");
    return hasPhone;
}

void GuardianContact::openWhatsApp(const QString& message) const {
    Task(owner_).failurePrefix(whatsAppFailure).run([phone = *account_.guardianPhone, message] {
        FinanceRepository().requireFinance();
        WindowsUriLauncher::open(whatsAppWebLink(phone, message));
    });
}

} // namespace merovia
