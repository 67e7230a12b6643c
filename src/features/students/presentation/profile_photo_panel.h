#pragma once

#include "features/students/services/student_profile_photo_service.h"
#include "ui/cards.h"

namespace merovia {

/// The portrait in the pupil form. It never touches the photo that the pupil's row names.
class ProfilePhotoPanel : public ui::Card {
public:
    explicit ProfilePhotoPanel(const OptionalText& storedPath);

    /// What the pupil's row is to name.
    const OptionalText& path() const { return path_; }

    /// The photo that was chosen during this visit, if it is still wanted.
    const std::shared_ptr<PendingPhoto>& newPhoto() const { return newPhoto_; }

    bool isBusy() const { return chooseButton_->isBusy(); }

private:
    class Portrait;

    ProfilePhotoPanel(const OptionalText& storedPath, QBoxLayout* content);

    void choose();
    void setPhoto(const OptionalText& path, std::shared_ptr<PendingPhoto> newPhoto = {});

    OptionalText path_;
    std::shared_ptr<PendingPhoto> newPhoto_;
    Portrait* portrait_;
    ui::Button* chooseButton_;
    ui::Button* removeButton_;
};

} // namespace merovia
