#pragma once

#include "features/messages/domain/teacher_message.h"
#include "ui/painting.h"

namespace merovia {

/// The label, colour and icon of a message's priority.
inline ui::ChipContent priorityChip(const QString& priority) {
    const QString label = labelOf(MessagePriorities::all(), priority);
    if (priority == MessagePriorities::urgent)
        return {label, ui::theme::danger, "notification_important"};
    if (priority == MessagePriorities::important)
        return {label, ui::theme::warning, "priority_high"};
    return {label, ui::theme::primary, "mail"};
}

} // namespace merovia
