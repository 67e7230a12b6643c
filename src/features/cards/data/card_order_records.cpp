#include "features/cards/data/card_order_records.h"

#include "features/cards/domain/card_order_vocabulary.h"

namespace merovia::CardOrderRecords {

Id insertOrder(Database& database, const NewOrder& order) {
    const SqlColumns columns = {
        {"order_no", order.orderNo},
        {"student_id", order.studentId},
        {"order_type", order.orderType},
        {"status", CardOrderStatuses::requested},
        {"payment_status", PaymentStatuses::waiting},
        {"sale_price_cents", order.salePriceCents},
        {"note", nullIfBlank(order.note)},
        {"requested_at", order.time},
        {"updated_at", order.time},
    };
    return database.insert("card_orders", columns);
}

void insertEvent(Database& database, const NewEvent& event) {
    const SqlColumns columns = {
        {"order_id", event.orderId},   {"event_type", event.type}, {"from_status", event.fromStatus},
        {"to_status", event.toStatus}, {"details", event.details}, {"created_at", event.time},
    };
    database.insert("card_order_events", columns);
}

} // namespace merovia::CardOrderRecords
