/*
 * Turns a joined row of a call and its pupil into the item that lists show. The column names,
 * including the alias student_full_name, must match those the query selects.
 */
#include "features/calls/domain/call_queue_item.h"

#include "base/text.h"
#include "data/database/row.h"

namespace merovia {

CallQueueItem CallQueueItem::fromRow(const Row& row) {
    return {
        .id = row.integer("id"),
        .studentId = row.integer("student_id"),
        .studentFullName = row.text("student_full_name").trimmed(),
        .schoolNo = row.text("school_no").trimmed(),
        .className = row.text("class_name").trimmed(),
        .branchName = row.text("branch_name").trimmed(),
        .targetUnit = nullIfBlank(row.optionalText("target_unit")).value_or("ANA_CAGRI"),
        .status = row.text("status"),
        .createdAt = row.time("created_at"),
        .acknowledgedAt = row.optionalTime("acknowledged_at"),
        .completedAt = row.optionalTime("completed_at"),
    };
}

QString CallQueueItem::classLabel() const {
    // Blank parts bring no separator with them: class "5" without a branch gives "5", and only
    // when both are blank does the substitute text appear.
    const QString label = joinNonBlank({className, branchName}, " / ");
    return label.isEmpty() ? "Sınıf belirtilmemiş" : label;
}

} // namespace merovia
