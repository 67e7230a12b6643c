#pragma once

#include "features/students/services/student_save_service.h"
#include "ui/page.h"
#include "ui/task.h"

namespace merovia {

class StudentFormFields;

/// Registers a pupil or edits one. A new pupil's card order is then opened for sending to the vendor.
class StudentFormScreen : public ui::Page {
public:
    /// `onSaved` is called as soon as something is stored.
    StudentFormScreen(const std::optional<Student>& student, Callback onSaved);

private:
    ui::Task savingTask();
    void save();
    void showOutcome(const StudentSaveResult& result);
    void sendOrder(Id studentId);
    void confirmOrder(Id studentId, Id orderId);
    ui::Task dispatchTask(Id studentId);

    bool isEditing_;
    Callback onSaved_;
    StudentFormFields* fields_;
    ui::Button* saveButton_;
};

} // namespace merovia
