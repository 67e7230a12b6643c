/*
 * Shows one day's attendance from the call computer and sends back the marks changed here. load()
 * sets the day and fetches its rows, and the save and mark-all buttons work only once these are in
 * the list. save() sends the changed marks for day_, and loads the day again when it is unclear
 * whether they were stored.
 */
#include "features/remote/presentation/remote_attendance_screen.h"

#include "base/clock.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

RemoteAttendanceScreen::RemoteAttendanceScreen(const ServerLink& link)
    : Page("Öğrenci Devam Takibi"),
      client_(link),
      list_(new AttendanceList(AttendanceNotes::Hidden)),
      loadView_(new LoadView(list_, "Devam takibi açılamadı:\n")),
      dayButton_(outlinedButton({}, "calendar_month", [this] { pickDay(); })),
      allPresentButton_(tonalButton("Tümünü geldi yap", "done_all", [this] { list_->markShownAsPresent(); })),
      saveButton_(textButton("Kaydet", "save", [this] { save(); })) {
    addTitleAction(saveButton_);
    setBody(column({card({row({dayButton_, stretch(), allPresentButton_})}), grow(loadView_)}));
    load(Clock::today());
}

void RemoteAttendanceScreen::load(QDate day) {
    day_ = day;
    dayButton_->setText(isoDate(day));
    // day_ already names the new day while the list still shows the old one; a save now would put
    // the old marks under the wrong date.
    setLoaded(false);
    // Only the success callback enables the buttons again, so after a failed load they stay off.
    loadView_->load([client = client_, day] { return client.attendance(day); },
                    [this](std::vector<DailyAttendanceRow> rows) {
                        list_->setRows(std::move(rows));
                        setLoaded(true);
                    });
}

/// Until a day's load has succeeded, the marks in the list are those of another day.
void RemoteAttendanceScreen::setLoaded(bool isLoaded) {
    saveButton_->setEnabled(isLoaded);
    allPresentButton_->setEnabled(isLoaded);
}

void RemoteAttendanceScreen::pickDay() {
    // The range is counted from today, not from the day on show, so paging back does not move it.
    const AttendanceDays days = AttendanceDays::around(Clock::today());
    pickDate(this, day_, {days.first, days.last}, [this](QDate day) { load(day); });
}

void RemoteAttendanceScreen::save() {
    // Only what was marked here: the office may have marked the others on the call computer meanwhile.
    const std::vector<AttendanceMark> changed = list_->changedMarks();
    // A plain refusal leaves the marks in the list for another try. After an unconfirmed change
    // only the call computer knows what it holds, so the day is read again.
    const auto refused = [this](const Failure& failure) {
        if (!failure.is<UnconfirmedChangeError>())
            return showFailure(this, "Kayıt tamamlanamadı: " + failure.message());
        showWarning(this, failure.message(), theme::warning);
        load(day_);
    };
    Task(this)
        .busy(saveButton_)
        .onFailure(refused)
        .run([client = client_, day = day_, changed] { client.saveAttendance(day, changed); },
             [this, changed] {
                 // Hands over the marks that were sent, so that the list can tell them from any
                 // set while the request ran.
                 list_->forgetChanges(changed);
                 showSuccess(this, "Öğrenci devam kayıtları kaydedildi.");
             });
}

} // namespace merovia
