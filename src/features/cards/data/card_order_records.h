#pragma once

#include "base/money.h"
#include "data/database/database.h"

/// The rows that every writer of card orders writes alike, inside its own transaction.
namespace merovia::CardOrderRecords {

inline constexpr const char* auditCategory = "KART_SATIS";
inline constexpr const char* missingOrderMessage = "Kart siparişi bulunamadı.";

/// What the notification outbox calls an order.
inline constexpr const char* entityType = "CARD_ORDER";

/// The event that says, once per order, that the vendor has been sent the order.
inline constexpr const char* sentConfirmation = "SIPARIS_GONDERILDI_ONAYI";

struct NewOrder {
    QString orderNo;
    Id studentId = 0;
    QString orderType;
    Cents salePriceCents = 0;
    QString note;
    Timestamp time;
};

/// Stores an order as requested and unpaid.
Id insertOrder(Database& database, const NewOrder& order);

struct NewEvent {
    Id orderId = 0;
    QString type;
    OptionalText fromStatus;
    OptionalText toStatus;
    QString details;
    Timestamp time;
};

void insertEvent(Database& database, const NewEvent& event);

} // namespace merovia::CardOrderRecords
