#include "features/cards/data/card_order_dispatch_repository.h"

#include "base/clock.h"
#include "features/cards/data/card_order_records.h"
#include "features/cards/domain/card_order_vocabulary.h"

namespace merovia {

using namespace CardOrderRecords;

void CardOrderDispatchRepository::recordOpened(const Dispatch& dispatch) const {
    const NewEvent event = {
        .orderId = dispatch.orderId,
        .type = dispatch.channel + "_GONDERIM_EKRANI_ACILDI",
        .details = QString("Alici=%1; GercekGonderimKullaniciOnayiBekliyor=true").arg(dispatch.recipient),
        .time = Clock::now(),
    };
    const QString details = QString("Siparis=%1; Kanal=%2; Alici=%3")
                                .arg(dispatch.orderId)
                                .arg(dispatch.channel, dispatch.recipient);
    database().transaction([&] {
        insertEvent(database(), event);
        audit(
            {"SIPARIS_GONDERIM_EKRANI_ACILDI", auditCategory, details, dispatch.senderUsername, event.time});
    });
}

void CardOrderDispatchRepository::recordSent(const Dispatch& dispatch) const {
    const Id orderId = dispatch.orderId;
    const Timestamp now = Clock::now();
    database().transaction([&] {
        const OptionalText before = database().text("SELECT status FROM card_orders WHERE id = ?", {orderId});
        if (!before)
            throw StateError(missingOrderMessage);
        if (database().exists("SELECT 1 FROM card_order_events WHERE order_id = ? AND event_type = ?",
                              {orderId, sentConfirmation}))
            return;

        QString after = *before;
        if (after == CardOrderStatuses::requested) {
            after = CardOrderStatuses::awaitingPayment;
            database().update("card_orders", {{"status", after}, {"updated_at", now}}, "id = ?", {orderId});
        }
        const QString confirmation =
            QString("Kanal=%1; Alici=%2; KullaniciOnayi=true").arg(dispatch.channel, dispatch.recipient);
        insertEvent(database(), {orderId, sentConfirmation, before, after, confirmation, now});
        const QString details = QString("Siparis=%1; Kanal=%2").arg(orderId).arg(dispatch.channel);
        audit({sentConfirmation, auditCategory, details, dispatch.senderUsername, now});
    });
}

} // namespace merovia
