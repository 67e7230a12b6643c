#include "features/school/domain/staff_member.h"

#include "data/database/row.h"

namespace merovia {

StaffMember StaffMember::fromRow(const Row& row) {
    return {
        .id = row.integer("id"),
        .firstName = row.text("first_name"),
        .lastName = row.text("last_name"),
        .title = row.text("title"),
        .phone = row.text("phone"),
        .email = row.text("email"),
        .cardUid = row.text("card_uid"),
        .assignedUnit = row.text("assigned_unit"),
        .isActive = row.flag("is_active", true),
        .loginCode = row.optionalText("remote_login_code"),
        .hasPin = !row.text("remote_pin_hash").isEmpty(),
    };
}

} // namespace merovia
