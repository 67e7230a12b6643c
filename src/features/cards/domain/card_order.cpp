#include "features/cards/domain/card_order.h"

#include "core/format/person_name.h"
#include "data/database/row.h"

namespace merovia {

CardHolder CardHolder::fromRow(const Row& row) {
    return {
        .id = row.integer("student_id"),
        .name = fullName(row.text("first_name"), row.text("last_name")),
        .schoolNo = row.optionalText("school_no"),
        .level = row.optionalText("level"),
        .branch = row.optionalText("branch"),
        .activeCardUid = row.optionalText("active_card_uid"),
    };
}

QString CardHolder::className(const QString& separator) const {
    return level.value_or("-") + separator + branch.value_or("-");
}

CardOrderProgress CardOrderProgress::fromRow(const Row& row) {
    return {
        .status = row.text("status"),
        .paymentStatus = row.text("payment_status"),
        .salePriceCents = row.integer("sale_price_cents"),
        .paymentMethod = row.optionalText("payment_method"),
        .cardSerialNo = row.optionalText("card_serial_no"),
        .cardUid = row.optionalText("card_uid"),
        .shippingCompany = row.optionalText("shipping_company"),
        .trackingNo = row.optionalText("tracking_no"),
        .note = row.optionalText("note"),
    };
}

CardOrder CardOrder::fromRow(const Row& row) {
    CardOrder order = {
        .id = row.integer("id"),
        .orderNo = row.text("order_no"),
        .orderType = row.text("order_type"),
        .requestedAt = row.text("requested_at"),
        .student = CardHolder::fromRow(row),
        .progress = CardOrderProgress::fromRow(row),
        .isSent = !row.isNull("dispatch_confirmed_at"),
        .sentAt = row.optionalTime("dispatch_confirmed_at"),
    };
    const QStringList searched = {order.orderNo, order.student.schoolNo.value_or(""), order.student.name,
                                  order.progress.cardUid.value_or(""),
                                  order.progress.trackingNo.value_or("")};
    order.searchText = foldForSearch(searched.join('\n'));
    return order;
}

CardOrderFilter::CardOrderFilter(const QString& search, QString status)
    : search_(foldForSearch(search.trimmed())), status_(std::move(status)) {}

bool CardOrderFilter::matches(const CardOrder& order) const {
    return (status_.isEmpty() || order.progress.status == status_) && order.searchText.contains(search_);
}

CardOrderSummary CardOrderSummary::fromRow(const Row& row) {
    return {
        .total = row.integer("total"),
        .paymentWaiting = row.integer("payment_waiting"),
        .dispatchPending = row.integer("dispatch_pending"),
        .production = row.integer("production"),
        .shipping = row.integer("shipping"),
        .paidTotalCents = row.integer("paid_total_cents"),
    };
}

CardOrderEvent CardOrderEvent::fromRow(const Row& row) {
    return {
        .type = row.optionalText("event_type").value_or("İşlem"),
        .details = row.text("details"),
        .createdAt = row.optionalTime("created_at"),
    };
}

} // namespace merovia
