/*
 * Turns a card order into a letter for the vendor and opens WhatsApp or a mail program with it.
 * compose() is the common gate for copying and opening: it checks the device, the user's right and
 * the school's profile before it reads the order. Opening and sending are recorded separately, so
 * confirmSent() has to be called on its own once the user has said that the message went out.
 */
#include "features/cards/services/card_order_dispatch_service.h"

#include "core/format/web_links.h"
#include "core/platform/uri_launcher.h"
#include "features/cards/data/card_order_dispatch_repository.h"
#include "features/cards/data/card_order_repository.h"
#include "features/cards/data/card_vendor.h"
#include "features/notifications/domain/notification.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/school/data/school_order_profile_repository.h"

namespace merovia {
namespace {

/// An order put into words, and who asked for that.
struct OrderLetter {
    // Comes from the permission check in compose(), so the record of the opening names the user
    // who passed it.
    QString senderUsername;
    QString subject;
    QString text;
};

// Builds the text from its arguments alone. A missing school number or note becomes "-", so that
// no label stands without a value, and the empty strings become blank lines between the blocks.
QString buildMessage(const SchoolOrderProfile& profile, const CardOrder& order) {
    const QStringList lines = {
        "MEROVIA KART SİPARİŞİ",
        "",
        "Okul: " + profile.schoolName,
        "Yetkili: " + profile.contactName,
        "Okul e-posta: " + profile.email,
        "Okul telefonu: " + profile.phone,
        "",
        "Sipariş ID: " + QString::number(order.id),
        "Sipariş no: " + order.orderNo,
        "Sipariş türü: " + CardOrderTypes::label(order.orderType),
        "Öğrenci ID: " + QString::number(order.student.id),
        "Öğrenci: " + order.student.name,
        "Okul no: " + order.student.schoolNo.value_or("-"),
        "Sınıf: " + order.student.className(),
        "Fiyat: " + money(order.progress.salePriceCents),
        "Talep tarihi: " + order.requestedAt,
        "Not: " + order.progress.note.value_or("-"),
    };
    return lines.join('\n');
}

OrderLetter compose(Id orderId) {
    // The call computer makes its own order when the pupil reaches it; sending this one too would order
    // twice.
    OfflineSyncQueueService::refuseOnOfflineDevice("kart siparişi firmaya gönderilemez");
    const AppUser user = AuthorizationGuard().requireManageSchool();
    const SchoolOrderProfile profile = SchoolOrderProfileRepository::load();
    // VendorActions asks for a complete profile beforehand, but
    // openWhatsAppForLatestStudentOrder() can be called without that step, so the rule is enforced
    // here for every caller.
    if (!profile.isComplete())
        throw StateError(
            "Okul sipariş iletişim bilgileri eksik. Kart Satış Merkezi > Okul Bilgileri bölümünü doldurun.");
    const CardOrder order = CardOrderRepository().getOrder(orderId);
    return {user.username, "Merovia Kart Siparişi - " + order.orderNo, buildMessage(profile, order)};
}

// Expects the exact channel name and throws for any other, "COPY" included. The vendor's data is
// asked for on each call rather than taken from an earlier result.
QString recipientOn(const QString& channel) {
    if (channel == NotificationChannels::whatsApp)
        return CardVendor::load().requireWhatsAppNumber();
    if (channel == NotificationChannels::email)
        return CardVendor::load().requireEmail();
    throw ArgumentError("Geçersiz gönderim kanalı.");
}

// The order of steps matters. The letter and the recipient can both be refused by an exception, so
// they come before anything opens, and the opening is recorded last, so that a launch that throws
// leaves no record of a screen.
CardOrderDispatchResult openSendingScreen(Id orderId, const QString& channel) {
    const OrderLetter letter = compose(orderId);
    const QString recipient = recipientOn(channel);
    // Everything but e-mail takes the WhatsApp branch, which is sound because recipientOn() has
    // already refused other channels. Only the mail link carries the subject.
    WindowsUriLauncher::open(channel == NotificationChannels::email
                                 ? mailtoLink(recipient, letter.subject, letter.text)
                                 : whatsAppLink(recipient, letter.text));
    CardOrderDispatchRepository().recordOpened({orderId, channel, recipient, letter.senderUsername});
    return {orderId, channel, recipient, letter.text};
}

} // namespace

SchoolOrderProfile CardOrderDispatchService::loadSchoolProfile() {
    return SchoolOrderProfileRepository::load();
}

// The right to manage the school is asked for here, before the save; loadSchoolProfile() has no
// such check of its own.
SchoolOrderProfile CardOrderDispatchService::saveSchoolProfile(const SchoolOrderProfile& profile) {
    AuthorizationGuard().requireManageSchool();
    return SchoolOrderProfileRepository::save(profile);
}

// Copying needs no vendor number, so a missing one becomes empty text here, whereas recipientOn()
// insists on it.
CardOrderDispatchResult CardOrderDispatchService::prepareOrderMessage(Id orderId) {
    const OrderLetter letter = compose(orderId);
    return {orderId, "COPY", CardVendor::load().whatsAppNumber.value_or(""), letter.text};
}

CardOrderDispatchResult CardOrderDispatchService::openWhatsApp(Id orderId) {
    return openSendingScreen(orderId, NotificationChannels::whatsApp);
}

CardOrderDispatchResult CardOrderDispatchService::openEmail(Id orderId) {
    return openSendingScreen(orderId, NotificationChannels::email);
}

CardOrderDispatchResult CardOrderDispatchService::openWhatsAppForLatestStudentOrder(Id studentId) {
    return openWhatsApp(CardOrderRepository().latestOrderIdOf(studentId));
}

// Does not go through compose(), so it repeats the device and permission checks. The user recorded
// is the one who confirms, who need not be the one who opened the screen.
void CardOrderDispatchService::confirmSent(Id orderId, const QString& channel) {
    OfflineSyncQueueService::refuseOnOfflineDevice("kart siparişi firmaya gönderilemez");
    const AppUser user = AuthorizationGuard().requireManageSchool();
    // recipientOn() compares exactly, so the channel is normalised first: " email " becomes
    // "EMAIL".
    const QString key = channel.trimmed().toUpper();
    CardOrderDispatchRepository().recordSent({orderId, key, recipientOn(key), user.username});
}

} // namespace merovia
