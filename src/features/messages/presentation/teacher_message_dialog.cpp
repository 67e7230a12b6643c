/*
 * Collects a subject, a body, a priority and a set of teachers, and hands them to the repository
 * as one draft. Every change of a teacher box passes through one method that keeps the "everyone"
 * box and the send button in step with the selection. Sending closes the dialog and notifies the
 * caller only on success; a failure is shown either at the blank fields or in the banner.
 */
#include "features/messages/presentation/teacher_message_dialog.h"

#include "core/logging/runtime_log_service.h"
#include "features/messages/data/teacher_message_repository.h"
#include "ui/task.h"

namespace merovia {

using namespace ui;

namespace {

Toggle* checkBox(const QString& label, std::function<void(bool)> onChange) {
    return new Toggle({.label = label, .look = Toggle::Look::CheckBox, .onChange = std::move(onChange)});
}

Label* noTeacher() {
    return text("Mesaj gönderilecek etkin öğretmen bulunmuyor.", TextStyle::Muted);
}

} // namespace

TeacherMessageDialog::TeacherMessageDialog(QWidget* owner, const std::vector<MessageTeacher>& teachers,
                                           Callback onSent)
    : Dialog(owner, "Öğretmenlere mesaj", 660),
      subject_(new TextField({.label = "Başlık"})),
      body_(new TextArea({.label = "Mesaj", .lines = 4})),
      priority_(new ChoiceField(
          {.label = "Önem", .choices = MessagePriorities::all(), .value = MessagePriorities::normal})),
      everyone_(checkBox("Tüm öğretmenler", [this](bool chosen) { chooseAll(chosen); })),
      refusal_(new Banner),
      onSent_(std::move(onSent)) {
    Items boxes;
    for (const MessageTeacher& teacher : teachers) {
        // The map finds a box by teacher id for the selection logic, while boxes keeps the order
        // in which the teachers were given for the grid.
        teacherBoxes_[teacher.id] = checkBox(teacher.name, [this](bool) { choiceChanged(); });
        boxes.push_back(teacherBoxes_[teacher.id]);
    }
    setContent({
        refusal_,
        row({grow(aligned(subject_, Qt::AlignTop), 3), grow(aligned(priority_, Qt::AlignTop))}),
        body_,
        new Card(column({everyone_, divider(), teachers.empty() ? Item(noTeacher()) : grid(boxes, 180, 3, 0)},
                        theme::smallGap),
                 theme::gap),
    });
    setDismissedByOutsideClick(false);
    addCancelButton();
    sendButton_ = addDefaultButton("Gönder", "send", [this] { send(); });
    // Must follow addDefaultButton, since it uses sendButton_, which has no value before that.
    // With nothing chosen yet, it leaves the button disabled.
    choiceChanged();
}

std::set<Id> TeacherMessageDialog::chosenTeachers() const {
    std::set<Id> chosen;
    for (const auto& [teacherId, box] : teacherBoxes_) {
        if (box->isChecked())
            chosen.insert(teacherId);
    }
    return chosen;
}

void TeacherMessageDialog::chooseAll(bool chosen) {
    for (const auto& [teacherId, box] : teacherBoxes_)
        box->setChecked(chosen);
    // Settles the "everyone" box and the send button once more after the last box has its final
    // state.
    choiceChanged();
}

void TeacherMessageDialog::choiceChanged() {
    const size_t chosenCount = chosenTeachers().size();
    // Two of three teachers chosen leaves "everyone" unchecked but allows sending; three of three
    // checks it. The test for more than zero matters without teachers, where 0 == 0 would
    // otherwise check it.
    everyone_->setChecked(chosenCount > 0 && chosenCount == teacherBoxes_.size());
    sendButton_->setEnabled(chosenCount > 0);
}

void TeacherMessageDialog::send() {
    const TeacherMessageDraft draft = {
        .subject = subject_->value(),
        .body = body_->value(),
        .priority = priority_->value(),
        .teacherIds = chosenTeachers(),
    };
    const std::optional<AppUser> sender = SessionContext::instance().currentUser();
    // Without a signed-in user the message is still passed on, with no sender id.
    const std::optional<Id> senderId = sender ? std::optional(sender->id) : std::nullopt;
    Task(this)
        .busy(sendButton_)
        .onFailure([this](const Failure& failure) { showRefusal(failure); })
        .run([=] { TeacherMessageRepository().send(draft, senderId); },
             [this] {
                 finish();
                 onSent_();
             });
}

void TeacherMessageDialog::showRefusal(const Failure& failure) {
    // The store refuses a blank subject or body; its message belongs at the field that is blank, and the text
    // typed in the other one stays.
    std::vector<Field*> blank;
    // The subject comes first, so it gets the focus when both fields are blank.
    for (Field* field : std::initializer_list<Field*>{subject_, body_}) {
        if (isBlank(field->value()))
            blank.push_back(field);
    }
    if (failure.is<ArgumentError>() && !blank.empty()) {
        // Removes a banner left by an earlier attempt, which would otherwise stand beside the
        // field errors.
        refusal_->clear();
        for (Field* field : blank)
            field->setError(failure.message());
        blank.front()->editor()->setFocus();
        return;
    }
    RuntimeLogService::postError("ASYNC", failure);
    refusal_->setMessage(failure.message(), Banner::Tone::Danger);
}

} // namespace merovia
