/*
 * Fills a searchable list with one row per pupil and carries out what is chosen on a row. The
 * constructor builds the widgets and then calls load(), which reads the pupils through loadView_
 * and has rowOf() turn each record into texts, a menu and search words. A row's actions lead to
 * openForm(), toggleActive() or askToDelete(). Each successful change ends in another load(), so
 * the list is read again and never patched in place.
 */
#include "features/students/presentation/student_list_screen.h"

#include "features/cards/domain/card_order_vocabulary.h"
#include "features/students/data/student_repository.h"
#include "features/students/presentation/student_form_screen.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

const QString separator = " • ";

// An active card decides the answer before the order is looked at. Otherwise the order status is
// looked up in the table: a shipped order gives "Kart: Kargoda", while no order, or a status that
// the table lacks, gives "Kart: Talep bekliyor".
QString cardStateOf(const Student& student) {
    static const Vocabulary progress = {
        {CardOrderStatuses::inProduction, "Üretimde"},   {CardOrderStatuses::printed, "Basıldı"},
        {CardOrderStatuses::uidAssigned, "UID tanımlı"}, {CardOrderStatuses::shipped, "Kargoda"},
        {CardOrderStatuses::delivered, "Teslim edildi"}, {CardOrderStatuses::active, "Aktif"},
    };
    if (student.hasActiveCard())
        return "Kart aktif";
    const QString status = student.cardOrderStatus.value_or("");
    return "Kart: " + (hasKey(progress, status) ? labelOf(progress, status) : "Talep bekliyor");
}

// Drops the label together with a blank value, so a card never shows "Veli: " with nothing after
// it. The blank test has to come first, because value-> needs a value to be there.
QString labelled(const QString& label, const OptionalText& value) {
    return isBlank(value) ? QString() : label + value->trimmed();
}

QStringList detailLinesOf(const Student& student) {
    const QStringList standing = {
        "No: " + student.schoolNo.value_or("-"),
        student.classAndBranch(),
        student.hasPin ? "PIN hazır" : "PIN eksik",
        cardStateOf(student),
    };
    QStringList lines = {
        standing.join(separator),
        joinNonBlank({labelled("Veli: ", student.guardianName), labelled("Telefon: ", student.guardianPhone)},
                     separator),
    };
    if (student.hasSpecialStatus()) {
        // A note typed over several lines must still fit one line of the card, so simplified()
        // turns line breaks and runs of blanks into single blanks.
        lines << StudentSpecialColors::label(student.specialStatusColor) + ": " +
                     student.specialStatusNote.value_or("Açıklama yok").simplified();
    }
    // Without a guardian's name and phone the second line is empty and would leave a gap in the
    // card.
    lines.removeAll("");
    return lines;
}

// The blank between the fields keeps neighbours apart: class 5 and branch A become "5 A", not
// "5A". A missing value only leaves an extra blank.
QString searchTextOf(const Student& student) {
    const QStringList texts = {
        student.schoolNo.value_or(""),          student.fullName(),
        student.className.value_or(""),         student.branchName.value_or(""),
        student.guardianName.value_or(""),      student.guardianPhone.value_or(""),
        student.specialStatusNote.value_or(""),
    };
    return texts.join(u' ');
}

} // namespace

StudentListScreen::StudentListScreen()
    : Page("Öğrenci Yönetimi"),
      list_(new CardList("person_search", "Kayıtlı öğrenci bulunamadı.")),
      loadView_(new LoadView(list_, "Öğrenciler yüklenemedi.\n")) {
    setFloatingButton("Öğrenci Ekle", "person_add", [this] { openForm(std::nullopt); });
    setBody(column({
        new SearchField("Öğrenci ara", "Ad, okul no, sınıf, veli, telefon veya özel durum",
                        [this](const QString& text) { list_->setSearch(text); }),
        grow(loadView_),
    }));
    load();
}

// The reading half captures nothing of the screen. Only the second half, which receives the
// records, touches list_.
void StudentListScreen::load() {
    loadView_->load([] { return StudentRepository().getAll(); },
                    [this](const std::vector<Student>& students) {
                        list_->setRecords(students,
                                          [this](const Student& student) { return rowOf(student); });
                    });
}

CardRow StudentListScreen::rowOf(const Student& student) {
    // The row's callbacks run later, when the reference passed in may be gone, so they share this
    // one copy of the pupil.
    const auto shared = std::make_shared<const Student>(student);
    const auto edit = [this, shared] { openForm(*shared); };
    // A pupil without a first name gets "?" as initial. The Turkish capital of i is İ, which
    // QString's own toUpper() would not give.
    CardRow row = {
        .initials = student.firstName.isEmpty() ? "?" : turkishUpper(student.firstName.left(1)),
        .color = StudentStatusStyle::color(student.specialStatusColor),
        .stripeWidth = student.hasSpecialStatus() ? 8 : 3,
        .title = student.fullName(),
        .lines = detailLinesOf(student),
        .menuTooltip = "Öğrenci işlemleri",
        .menu =
            {
                {"Düzenle", "edit", edit},
                {student.isActive ? "Pasife al" : "Aktif et", student.isActive ? "person_off" : "how_to_reg",
                 [this, shared] { toggleActive(*shared); }},
                {.label = "Kalıcı sil",
                 .icon = "delete_forever",
                 .onChoose = [this, shared] { askToDelete(*shared); },
                 .isDestructive = true},
            },
        .onActivate = edit,
        .isDimmed = !student.isActive,
        .searchText = searchTextOf(student),
    };
    if (!student.isActive)
        row.chips.push_back({"Pasif", theme::muted});
    return row;
}

// The pupil is captured by value, since the page is built inside the callback. With nullopt the
// form registers a new pupil.
void StudentListScreen::openForm(const std::optional<Student>& student) {
    open([this, student] { return new StudentFormScreen(student, [this] { load(); }); });
}

// Writes the opposite of the state the row was built from, not of what the database holds by now,
// so the result matches the menu entry that was chosen.
void StudentListScreen::toggleActive(const Student& student) {
    Task(this)
        .failurePrefix("Durum değiştirilemedi: ")
        .run([student] { StudentRepository().setActive(student.id, !student.isActive); }, [this] { load(); });
}

void StudentListScreen::askToDelete(const Student& student) {
    const Question question = {
        .title = "Öğrenciyi kalıcı sil",
        .text =
            student.fullName() +
            " kaydı kalıcı olarak silinecek. Bağlı geçmiş kayıtları varsa silme engellenecektir. Devam etmek istiyor musunuz?",
        .confirmLabel = "Kalıcı sil",
        .isDestructive = true,
    };
    // Only the id is carried past the question, by value, because the answer may come after the
    // pupil's reference has ended.
    confirm(this, question, [this, studentId = student.id] { deletePermanently(studentId); });
}

void StudentListScreen::deletePermanently(Id studentId) {
    Task(this)
        .failurePrefix("Öğrenci silinemedi: ")
        .run([studentId] { StudentRepository().deletePermanently(studentId); },
             [this] {
                 load();
                 showSuccess(this, "Öğrenci kaydı kalıcı olarak silindi.");
             });
}

} // namespace merovia
