#pragma once

#include "features/remote/domain/remote_records.h"
#include "ui/card_list.h"

namespace merovia {

/// The administration's messages to a teacher, folded away until they are asked for.
class RemoteMessageSection : public QWidget {
public:
    explicit RemoteMessageSection(std::function<void(Id messageId)> onMarkRead);

    void setMessages(const std::vector<RemoteMessage>& messages, int unreadCount);

private:
    void toggle();
    ui::CardRow rowOf(const RemoteMessage& message) const;

    std::function<void(Id)> onMarkRead_;
    std::vector<RemoteMessage> shown_;
    ui::Chip* unread_;
    ui::IconView* arrow_;
    ui::CardList* list_;
};

} // namespace merovia
