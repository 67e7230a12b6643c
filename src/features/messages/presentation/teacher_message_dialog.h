#pragma once

#include "features/messages/domain/teacher_message.h"
#include "ui/cards.h"
#include "ui/choice_fields.h"
#include "ui/text_fields.h"

#include <map>

namespace merovia {

/// Composes a message and sends it. A refused message leaves the dialog open with what was typed.
class TeacherMessageDialog : public ui::Dialog {
public:
    TeacherMessageDialog(QWidget* owner, const std::vector<MessageTeacher>& teachers, Callback onSent);

private:
    std::set<Id> chosenTeachers() const;
    void chooseAll(bool chosen);
    void choiceChanged();
    void send();
    void showRefusal(const Failure& failure);

    ui::TextField* subject_;
    ui::TextArea* body_;
    ui::ChoiceField* priority_;
    ui::Toggle* everyone_;
    std::map<Id, ui::Toggle*> teacherBoxes_;
    ui::Banner* refusal_;
    ui::Button* sendButton_;
    Callback onSent_;
};

} // namespace merovia
