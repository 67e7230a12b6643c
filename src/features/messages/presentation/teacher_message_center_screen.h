#pragma once

#include "features/messages/domain/teacher_message.h"
#include "ui/card_list.h"
#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

/// The messages sent to teachers, who has read them, and the way to a new one.
class TeacherMessageCenterScreen : public ui::Page {
public:
    TeacherMessageCenterScreen();

private:
    void load();
    void compose();
    void withdraw(Id messageId);
    void showReadStatus(Id messageId);
    ui::CardRow rowOf(const SentMessage& sent);

    std::vector<MessageTeacher> teachers_;
    ui::CardList* list_;
    ui::LoadView* content_;
};

} // namespace merovia
