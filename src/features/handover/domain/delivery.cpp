#include "features/handover/domain/delivery.h"

#include "core/format/person_name.h"
#include "data/database/row.h"

namespace merovia {

Guardian Guardian::fromRow(const Row& row) {
    return {
        .id = row.integer("id"),
        .studentId = row.integer("student_id"),
        .fullName = row.text("full_name"),
        .phone = row.text("phone"),
        .relationship = row.text("relationship"),
        .isAuthorized = row.flag("is_authorized"),
    };
}

Delivery Delivery::fromRow(const Row& row) {
    return {
        .studentName = fullName(row.text("first_name"), row.text("last_name")),
        .recipientName = row.text("recipient_name_snapshot"),
        .deliveredAt = row.text("delivered_at"),
    };
}

} // namespace merovia
