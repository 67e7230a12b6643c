#include "features/remote/presentation/remote_student_panel.h"

#include "ui/kit.h"

namespace merovia {

using namespace ui;

RemoteStudentPanel::RemoteStudentPanel(RemotePhotoCache* photos, const QString& search, Actions actions)
    : actions_(std::move(actions)),
      list_(new PhotoCardList(photos)),
      emptyTitle_(text({}, TextStyle::Title)->centered()),
      emptyHint_(text({}, TextStyle::Muted)->centered()) {
    search_ = new SearchField({}, "Ad, okul numarası veya sınıf", [this](const QString& typed) {
        list_->setSearch(typed);
        showMatches();
    });
    search_->setValue(search);
    list_->setSearch(search);
    refreshButton_ = iconButton("Listeyi yenile", "refresh", [this] { actions_.refresh(refreshButton_); });
    firstStudentButton_ = tonalButton("İlk öğrenciyi ekle", "person_add", [this] { actions_.openForm({}); });

    QBoxLayout* message = column({
        aligned(iconBadge("person_search", theme::primary, 56), Qt::AlignHCenter),
        emptyTitle_,
        emptyHint_,
        aligned(firstStudentButton_, Qt::AlignHCenter),
    });
    empty_ = scrolling(column({stretch(), centered(message, 520), stretch()}));
    setLayout(column({row({grow(search_), aligned(refreshButton_, Qt::AlignBottom)}, theme::smallGap),
                      grow(list_), grow(empty_)}));
}

void RemoteStudentPanel::setStudents(const std::vector<RemoteStudent>& students) {
    std::vector<PhotoCardList::Row> rows;
    for (const RemoteStudent& student : students)
        rows.push_back(rowOf(student));
    list_->setPhotoRows(std::move(rows));
    showMatches();
}

PhotoCardList::Row RemoteStudentPanel::rowOf(const RemoteStudent& student) const {
    CardRow card = {
        .icon = "person",
        .title = joinNonBlank({student.firstName, student.lastName}, " "),
        .lines = {QString("%1 • %2").arg(student.schoolNo.value_or("-"), student.className.value_or("-")),
                  QString("Veli: %1 %2").arg(student.guardianName.value_or("-"), student.guardianPhone)},
        .searchText = student.searchText,
    };
    if (actions_.openForm) {
        card.onActivate = [this, student] { actions_.openForm(student); };
        card.actions = {{"Düzenle", "edit", card.onActivate, ButtonKind::Icon, theme::muted}};
    }
    return {card, student.hasPhoto ? std::optional(student.id) : std::nullopt};
}

void RemoteStudentPanel::showMatches() {
    const int matches = list_->shownCount();
    const bool isSearching = !search().isEmpty();
    search_->setLabel(QString("%1 öğrenci içinde ara").arg(matches));
    emptyTitle_->setText(isSearching ? "Aramanızla eşleşen öğrenci yok"
                                     : "Öğrenci listenizi oluşturmaya başlayın");
    emptyHint_->setText(
        isSearching
            ? "Farklı bir ad, okul numarası veya sınıf deneyin."
            : "Öğrencileri eklediğinizde sınıf, veli ve çağrı bilgileri burada düzenli biçimde görünür.");
    firstStudentButton_->setVisible(!isSearching && actions_.openForm);
    list_->setVisible(matches > 0);
    empty_->setVisible(matches == 0);
}

} // namespace merovia
