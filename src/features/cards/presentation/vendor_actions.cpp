/*
 * Leads an order from a screen to the vendor in a chain of tasks and dialogs, all owned by that
 * screen. Sending and copying both pass through withCompleteProfile() first. Copying ends at the
 * clipboard, while sending opens the chosen channel and then asks the user whether the message
 * went out. Each step starts from the success of the one before, so a failure or a dismissed
 * dialog ends the chain, and only a confirmed sending reaches onSent_.
 */
#include "features/cards/presentation/vendor_actions.h"

#include "features/cards/data/card_vendor.h"
#include "features/cards/presentation/school_order_profile_dialog.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

// Shared by several steps of one action, so that a failure in any of them reads as a failure of
// what the user asked for.
constexpr const char* sendingFailed = "Sipariş gönderim ekranı açılamadı:\n";
constexpr const char* copyingFailed = "Sipariş metni hazırlanamadı:\n";

/// The two ends of an order.
struct Contacts {
    SchoolOrderProfile school;
    CardVendor vendor;

    static Contacts load() { return {CardOrderDispatchService::loadSchoolProfile(), CardVendor::load()}; }
};

Dialog* openProfileDialog(QWidget* screen, const Contacts& contacts, const Callback& onSaved) {
    auto* dialog =
        new SchoolOrderProfileDialog(screen, contacts.school, contacts.vendor.whatsAppNumber, onSaved);
    dialog->open();
    return dialog;
}

} // namespace

// The empty callback means that nothing follows the save here, unlike in withCompleteProfile().
void VendorActions::editSchoolProfile() {
    Task(screen_).run(Contacts::load,
                      [this](const Contacts& contacts) { openProfileDialog(screen_, contacts, [] {}); });
}

void VendorActions::copyText(Id orderId) {
    withCompleteProfile(copyingFailed, [this, orderId] {
        Task(screen_)
            .failurePrefix(copyingFailed)
            .run([orderId] { return CardOrderDispatchService::prepareOrderMessage(orderId); },
                 [this](const CardOrderDispatchResult& prepared) {
                     copyToClipboard(screen_, prepared.message, "Sipariş metni panoya kopyalandı.");
                 });
    });
}

// `open` is the service function for one channel, which lets WhatsApp and e-mail share the whole
// path.
void VendorActions::send(Id orderId, CardOrderDispatchResult (*open)(Id)) {
    withCompleteProfile(sendingFailed, [this, orderId, open] {
        Task(screen_)
            .failurePrefix(sendingFailed)
            .run([orderId, open] { return open(orderId); },
                 [this](const CardOrderDispatchResult& opened) { askWhetherSent(opened); });
    });
}

// Runs `proceed` at once if the profile is complete, otherwise after the user has saved it in the
// dialog. The profile is not read again here after that save; compose() in the dispatch service
// checks it once more.
void VendorActions::withCompleteProfile(const QString& failurePrefix, Callback proceed) {
    // Copies the prefix, because the parameter is only a reference and the user may dismiss the
    // dialog long after this method has returned.
    const auto giveUp = [this, failurePrefix] {
        showFailure(screen_, failurePrefix + "Okul sipariş bilgileri tamamlanmadı.");
    };
    Task(screen_)
        .failurePrefix(failurePrefix)
        .run(Contacts::load, [this, giveUp, proceed = std::move(proceed)](const Contacts& contacts) {
            if (contacts.school.isComplete())
                proceed();
            else
                openProfileDialog(screen_, contacts, proceed)->setOnDismissed(giveUp);
        });
}

void VendorActions::askWhetherSent(const CardOrderDispatchResult& opened) {
    const QString question =
        "%1 gönderim ekranı açıldı.\nAlıcı: %2\n\nMesajı gönderdiyseniz aşağıdan onaylayın. Program tarayıcıdaki Gönder düğmesini kendisi doğrulayamaz.";
    auto* dialog = new Dialog(screen_, "Sipariş gönderimi");
    dialog->setContent({text(question.arg(opened.channel, opened.recipient))});
    // A stray click beside the dialog must not count as an answer.
    dialog->setDismissedByOutsideClick(false);
    dialog->setOnDismissed(
        [this] { showNotice(screen_, "Gönderim ekranı açıldı; sipariş henüz gönderildi sayılmadı."); });
    dialog->addCancelButton("Henüz göndermedim");
    // Captures `opened` by value, since the reference ends with the task's callback while the
    // dialog waits for the user.
    dialog->addDefaultButton("Gönderildi", "mark_email_read", [this, dialog, opened] {
        dialog->finish();
        confirmSent(opened);
    });
    dialog->open();
}

void VendorActions::confirmSent(const CardOrderDispatchResult& opened) {
    Task(screen_)
        .failurePrefix(sendingFailed)
        .run([opened] { CardOrderDispatchService::confirmSent(opened.orderId, opened.channel); },
             [this] {
                 // The screen is told only after the sending has been recorded, so a reload from
                 // here can find the new state.
                 onSent_();
                 showSuccess(screen_, "Sipariş gönderildi olarak kaydedildi.");
             });
}

} // namespace merovia
