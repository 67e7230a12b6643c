#pragma once

#include <string>

namespace merovia {

/// The columns of a pupil `s` with the facts about PIN, card and card order that Student::fromRow reads.
inline const std::string studentColumnsWithFacts = R"(
    s.*,
    EXISTS (SELECT 1 FROM student_pin_credentials WHERE student_id = s.id) AS has_pin,
    (SELECT card_uid FROM cards WHERE student_id = s.id AND is_active = 1) AS active_card_uid,
    (SELECT status FROM card_orders WHERE student_id = s.id ORDER BY id DESC LIMIT 1) AS card_order_status)";

} // namespace merovia
