/*
 * Connects the day picker, the search, the attendance list and the repository. Choosing a day
 * starts a load, whose rows go to the list; the list reports each change of its marks, which
 * refreshes the counter. Saving sends the list's marks for the chosen day to the repository and
 * then reports the pupils who were left out. The save button is opened only by a successful load,
 * so that marks are not stored under another day.
 */
#include "features/attendance/presentation/attendance_screen.h"

#include "base/clock.h"
#include "features/attendance/data/attendance_repository.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

AttendanceScreen::AttendanceScreen()
    : Page("Öğrenci Devam Takibi"),
      day_(Clock::today()),
      saveButton_(filledButton("Kaydet", "save", [this] { save(); })),
      dayButton_(outlinedButton({}, "calendar_month", [this] { chooseDay(); })),
      counter_(new Chip({})) {
    // The callbacks reach `list_` when they are called, so it may be created after the search
    // field and the button.
    auto* search = new SearchField("Öğrenci, no veya sınıf ara", {},
                                   [this](const QString& text) { list_->setSearch(text); });
    Button* allPresent =
        tonalButton("Görünenleri geldi yap", "done_all", [this] { list_->markShownAsPresent(); });
    list_ = new AttendanceList(AttendanceNotes::Editable, [this] { showCounts(); });
    loadView_ = new LoadView(column({row({dayButton_, grow(search), allPresent, counter_}), grow(list_)}),
                             "Devam takibi açılamadı:\n");
    addTitleAction(saveButton_);
    setBody(loadView_);
    setStandingWarning(OfflineSyncQueueService::offlineDeviceNotice("devam kayıtları"));
    // Comes last, as it uses the buttons, the list and the load view made above.
    load();
}

void AttendanceScreen::load() {
    // Only a successful load opens it again: the marks on hand belong to the day before the change.
    saveButton_->setEnabled(false);
    dayButton_->setText(displayDate(day_));
    // The day is copied into the loading function, which does not touch the screen. `setRows`
    // reports a change, so the counter follows without a call here.
    loadView_->load([day = day_] { return AttendanceRepository().getDailyRows(isoDate(day)); },
                    [this](std::vector<DailyAttendanceRow> rows) {
                        list_->setRows(std::move(rows));
                        saveButton_->setEnabled(true);
                    });
}

void AttendanceScreen::chooseDay() {
    // The range is worked out at each opening, so it moves on with the date while the screen stays
    // open.
    const AttendanceDays days = AttendanceDays::around(Clock::today());
    pickDate(this, day_, {days.first, days.last}, [this](QDate day) {
        day_ = day;
        load();
    });
}

// Counts all loaded pupils, whatever the search shows.
void AttendanceScreen::showCounts() {
    const std::vector<AttendanceMark>& marks = list_->marks();
    const auto absentCount =
        std::ranges::count(marks, QString(AttendanceStatus::absent), &AttendanceMark::status);
    counter_->setContent({
        .text = QString("%1 öğrenci • %2 gelmedi").arg(marks.size()).arg(absentCount),
        .color = absentCount > 0 ? theme::danger : theme::success,
        .icon = "groups",
    });
}

// Sends a copy of every mark, shown or not, so pupils without a record are stored as present
// unless marked otherwise. The day is held fixed meanwhile, because the answer's ids are looked up
// in the rows on hand.
void AttendanceScreen::save() {
    Task(this)
        .busy(saveButton_)
        .disables({dayButton_})
        .failurePrefix("Devam kaydı tamamlanamadı: ")
        .run([day = day_,
              marks = list_->marks()] { return AttendanceRepository().saveDailyRows(isoDate(day), marks); },
             [this](const std::vector<Id>& leftOut) { reportSaved(leftOut); });
}

void AttendanceScreen::reportSaved(const std::vector<Id>& leftOut) {
    const QString saved = "Günlük öğrenci takibi kaydedildi.";
    if (leftOut.empty())
        return showSuccess(this, saved);
    QStringList names;
    // A deleted pupil is still among the loaded rows, which is where the name comes from.
    for (const Id studentId : leftOut)
        names << list_->nameOf(studentId);
    const QString whom = leftOut.size() == 1 ? "Başka bir pencerede silinen öğrenci kayda alınmadı: "
                                             : "Başka bir pencerede silinen öğrenciler kayda alınmadı: ";
    showWarning(this, saved + ' ' + whom + joinNonBlank(names, ", ") + '.', theme::warning);
}

} // namespace merovia
