#pragma once

#include "features/remote/domain/remote_records.h"
#include "ui/choice_fields.h"
#include "ui/text_fields.h"

namespace merovia {

/// Takes down a new pupil, or the changes to one, for the call computer. Sending is its opener's business.
class RemoteStudentFormDialog : public ui::Dialog {
public:
    RemoteStudentFormDialog(QWidget* owner, const std::vector<RemoteClass>& classes,
                            const std::optional<RemoteStudent>& student,
                            std::function<void(const RemoteStudentDraft&)> onSave);

private:
    RemoteStudentDraft draft() const;

    std::optional<Id> studentId_;
    OptionalText updatedAt_; ///< of the pupil as opened
    ui::TextField* schoolNo_;
    ui::TextField* firstName_;
    ui::TextField* lastName_;
    ui::ChoiceField* class_;
    ui::TextField* guardianName_;
    ui::TextField* guardianPhone_;
    ui::TextField* pin_;
};

} // namespace merovia
