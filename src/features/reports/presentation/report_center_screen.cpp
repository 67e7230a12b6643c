/*
 * Shows the day's figures and a pupil list that can be filtered by class and exported. The first
 * load brings classes, rows and summary together; a change of filter reloads only the rows. Both
 * paths end in showRows, which keeps the rows in rows_, the source for the list, the card counts
 * and the export.
 */
#include "features/reports/presentation/report_center_screen.h"

#include "base/files.h"
#include "core/format/person_name.h"
#include "features/reports/data/report_repository.h"
#include "features/school/data/admin_repository.h"
#include "ui/notice.h"

namespace merovia {

using namespace ui;

namespace {

struct InitialContent {
    std::vector<SchoolClass> classes;
    std::vector<ReportStudentRow> rows;
    DailySummary summary;

    static InitialContent read() {
        // The three reads form one load, so if one throws, none of the content is shown.
        return {AdminRepository().getClasses(), ReportRepository().getStudentRows(),
                ReportRepository().getDailySummary()};
    }
};

Vocabulary filterChoices(const std::vector<SchoolClass>& classes) {
    Vocabulary choices = {{"", "Tüm öğrenciler"}};
    for (const SchoolClass& schoolClass : classes)
        choices.push_back({QString::number(schoolClass.id), schoolClass.name()});
    return choices;
}

QWidget* figure(const QString& icon, const QString& content, const QColor& color) {
    return new Card(row({new IconView(icon, color), text(content, TextStyle::Strong)}, theme::smallGap + 2),
                    10);
}

CardRow rowOf(const ReportStudentRow& student) {
    return {
        .isNumbered = true,
        .title = fullName(student.firstName, student.lastName),
        .chips = {{student.activeLabel(), student.isActive ? theme::primary : theme::muted}},
        .lines = {QString("No: %1 • %2 / %3")
                      .arg(student.schoolNo.value_or("-"), student.level.value_or("-"),
                           student.branch.value_or("-"))},
        .trailing = student.hasCard ? "Kart tanımlı" : "Kart eksik",
        .trailingColor = student.hasCard ? theme::success : theme::warning,
    };
}

} // namespace

// content_ is built around list_, so list_ has to be declared before it in the class. The filter
// offers only the entry for all pupils until the classes have arrived.
ReportCenterScreen::ReportCenterScreen()
    : Page("Rapor ve Liste Merkezi"),
      classFilter_(new ChoiceField({.label = "Sınıf filtresi",
                                    .choices = filterChoices({}),
                                    .onChange = [this](const QString&) { loadRows(); }})),
      exportButton_(filledButton("Excel Uyumlu CSV Al", "table_view", [this] { exportRows(); })),
      figures_(new Slot),
      list_(new CardList("groups", "Listelenecek öğrenci yok.")),
      content_(new LoadView(list_, "Rapor hazırlanamadı:\n")) {
    classFilter_->setFixedWidth(320);
    // There is nothing to export before the first rows are shown.
    exportButton_->setEnabled(false);
    setBody(column(
        {row({classFilter_, aligned(exportButton_, Qt::AlignBottom), stretch()}), figures_, grow(content_)}));
    loadInitial();
}

void ReportCenterScreen::loadInitial() {
    content_->load(InitialContent::read, [this](InitialContent content) {
        // Classes and summary are stored before showRows, which draws the figures from summary_,
        // and before the new choices, whose ids chosenClass looks up in classes_.
        classes_ = std::move(content.classes);
        summary_ = content.summary;
        classFilter_->setChoices(filterChoices(classes_));
        showRows(std::move(content.rows));
    });
}

void ReportCenterScreen::loadRows() {
    // Until the new rows are there, those on screen belong to another filter and must not go out under its
    // name.
    exportButton_->setEnabled(false);
    const SchoolClass* chosen = chosenClass();
    // Only the id goes into the work. The pointer leads into classes_, which belongs to the
    // screen.
    const std::optional<Id> classId = chosen ? std::optional(chosen->id) : std::nullopt;
    content_->load([classId] { return ReportRepository().getStudentRows(classId); },
                   [this](std::vector<ReportStudentRow> rows) { showRows(std::move(rows)); });
}

void ReportCenterScreen::showRows(std::vector<ReportStudentRow> rows) {
    rows_ = std::move(rows);
    list_->setRecords(rows_, rowOf);
    // An empty list leaves the button off, so no file with only a header is written from here.
    exportButton_->setEnabled(!rows_.empty());
    showFigures();
}

void ReportCenterScreen::showFigures() {
    // The card counts follow the filter: of 25 rows with 22 cards, the figures show 22 and 25 - 22
    // = 3. Calls, deliveries and payments come from summary_, cover the whole day and stay as they
    // were at the first load.
    const auto withCard = std::ranges::count_if(rows_, &ReportStudentRow::hasCard);
    const std::optional<Cents>& paid = summary_.paymentCents;
    figures_->setContent(wrap({
        figure("campaign", QString("Bugün çağrı: %1").arg(summary_.callCount), theme::primary),
        figure("how_to_reg", QString("Teslim: %1").arg(summary_.deliveryCount), theme::teal),
        paid ? figure("payments", "Tahsilat: " + money(*paid, MoneyStyle::Short), theme::violet) : nullptr,
        figure("groups", QString("%1 öğrenci").arg(rows_.size()), theme::primary),
        figure("credit_card", QString("%1 kartlı").arg(withCard), theme::success),
        figure("credit_card_off", QString("%1 kartı eksik").arg(std::ssize(rows_) - withCard),
               theme::warning),
    }));
}

void ReportCenterScreen::exportRows() {
    const SchoolClass* chosen = chosenClass();
    // Level 5 and branch A give "5_A_Ogrenci_Listesi". The filter still matches rows_ here,
    // because loadRows disables the button until the new rows are shown.
    const QString baseName =
        chosen ? chosen->level + '_' + chosen->branch + "_Ogrenci_Listesi" : "Tum_Ogrenciler";
    // The work gets a copy of the rows on screen, so a filter changed during the export does not
    // alter the file.
    Task(this)
        .busy(exportButton_, "Hazırlanıyor...")
        .run([rows = rows_, baseName] { return ReportRepository().exportStudentCsv(rows, baseName); },
             [this](const QString& path) {
                 showSuccess(this, "Excel uyumlu liste oluşturuldu:\n" + displayPath(path), 6s);
             });
}

const SchoolClass* ReportCenterScreen::chosenClass() const {
    // Text that is not a number converts to 0, which finds no class as long as no class has the id
    // 0. The result points into classes_ and holds only until that is replaced.
    const auto chosen = std::ranges::find(classes_, classFilter_->value().toLongLong(), &SchoolClass::id);
    return chosen == classes_.end() ? nullptr : &*chosen;
}

} // namespace merovia
