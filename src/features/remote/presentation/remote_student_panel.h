#pragma once

#include "features/remote/presentation/photo_card_list.h"
#include "ui/text_fields.h"

namespace merovia {

/// The searchable list of the pupils that a client's user may see.
class RemoteStudentPanel : public QWidget {
public:
    struct Actions {
        std::function<void(ui::Button* pressed)> refresh;

        /// Empty for a user who may not manage the school. It is given none for a new pupil.
        std::function<void(const std::optional<RemoteStudent>&)> openForm;
    };

    RemoteStudentPanel(RemotePhotoCache* photos, const QString& search, Actions actions);

    void setStudents(const std::vector<RemoteStudent>& students);
    void setBusy(bool busy) { firstStudentButton_->setEnabled(!busy); }
    QString search() const { return search_->value(); }

private:
    PhotoCardList::Row rowOf(const RemoteStudent& student) const;
    void showMatches();

    Actions actions_;
    ui::SearchField* search_;
    ui::Button* refreshButton_;
    PhotoCardList* list_;
    ui::Label* emptyTitle_;
    ui::Label* emptyHint_;
    ui::Button* firstStudentButton_;
    QWidget* empty_;
};

} // namespace merovia
