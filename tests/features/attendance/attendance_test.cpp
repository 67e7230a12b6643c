/*
 * Tests the daily attendance register from two sides: AttendanceRepository called directly, and
 * the attendance screen worked through clicks and keys. The fixture signs a user in under a fake
 * clock, so the screen opens on a known day, and results are read back as short lines from the
 * table and the audit trail. Much of it concerns what the screen holds between loading and saving:
 * edits, a search, a deleted pupil, a changed day or a changed session. The day picker's language
 * is tested in separate processes, because it depends on the environment a program starts with.
 */
#include "features/attendance/data/attendance_repository.h"
#include "features/attendance/presentation/attendance_screen.h"
#include "support/center_test.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "ui/theme.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include <cstdio>

namespace merovia::test {
namespace {

using testing::ElementsAre;
using testing::Not;

// Has to be the day the screens open on, which the day button shows as 09.03.2026.
constexpr const char* today = "2026-03-09";
constexpr const char* searchLabel = "Öğrenci, no veya sınıf ara";
constexpr const char* noteLabel = "Not (isteğe bağlı)";

class Attendance : public CenterTest {
protected:
    Attendance() { signIn(); }

    /// Each record as "pupil day status note".
    static std::vector<QString> records(const std::string& condition = "1") {
        // The condition is pasted into the SQL as it stands, and the default "1" is true for every
        // row. Sorting by day and then pupil gives ElementsAre a fixed order to compare with.
        return database().query(
            "SELECT * FROM student_attendance WHERE " + condition + " ORDER BY attendance_date, student_id",
            {}, [](const Row& row) {
                // A note that is NULL is shown as "-", so a missing note can be told from a stored
                // one.
                return QStringList{row.text("student_id"), row.text("attendance_date"), row.text("status"),
                                   row.optionalText("note").value_or("-")}
                    .join(' ');
            });
    }

    void addPupils(int number) {
        // One transaction for the whole lot spares SQLite a commit per pupil, which counts when
        // 2000 are added.
        database().transaction([&] {
            // Padding to four digits, as in "Kaya 0030", makes the order by name agree with the
            // order of creation.
            for (int index = 1; index <= number; ++index)
                addStudent({.lastName = QString("Kaya %1").arg(index, 4, 10, QChar('0'))});
        });
    }

    void chooseNextDay() {
        // The day button carries the date as its text, so this works only while the ninth is
        // chosen.
        click("09.03.2026");
        press(Qt::Key_Right);
        click("Tamam");
    }

    /// What a person reads of the open day picker and of the search field's menu, a line each.
    QString pickerTexts() {
        // The inner parts of the calendar are found by the object names that Qt gives them.
        const auto* calendar = front()->findChild<QCalendarWidget*>();
        const QAbstractItemModel* days =
            calendar->findChild<QTableView*>("qt_calendar_calendarview")->model();
        QStringList dayNames;
        // Row 0 of the calendar's table holds the names of the days, not dates.
        for (int column = 0; column < days->columnCount(); ++column)
            dayNames << days->data(days->index(0, column)).toString();
        QStringList buttonTexts;
        // A button without text is represented by its tooltip, so picture buttons are checked for
        // language too.
        for (const QAbstractButton* button : all<QAbstractButton>())
            buttonTexts << (button->text().isEmpty() ? button->toolTip() : button->text());
        // Qt leaves the menu to the caller to delete, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(window()->findChild<QLineEdit*>()->createStandardContextMenu());
        QStringList menuTexts;
        // Qt may put the shortcut after a tab in an action's text, and only the part before it is
        // wanted.
        for (const QAction* action : menu->actions())
            menuTexts << action->text().section('\t', 0, 0);
        return QStringList{
            "Ay: " + calendar->findChild<QToolButton*>("qt_calendar_monthbutton")->text(),
            "Günler: " + dayNames.join(','),
            "Düğmeler: " + joinNonBlank(buttonTexts, ","),
            "Menü: " + joinNonBlank(menuTexts, ","),
            "Sayı: " + calendar->locale().toString(1234567.5, 'f', 1),
            "Tarih: " + calendar->locale().toString(QDate(2026, 3, 9), QLocale::LongFormat),
        }
            .join('\n');
    }

    // Members are made before the constructor's body runs, so the clock is already in place when
    // the user signs in.
    FakeClock clock;
    AttendanceRepository attendance;
};

// The test starts its own program once per language. The started copy opens the picker and prints
// what it reads, and the first process compares that output with the Turkish texts.
TEST_F(Attendance, TheDayPickerSpeaksTurkishWhateverTheSystemsLanguage) {
    // The variable marks the started copy. Without this branch and its return, the copy would go
    // on to start copies of itself.
    if (qEnvironmentVariableIsSet("MEROVIA_SYSTEM_LANGUAGE")) {
        // This is the test started again below. Its window was made under the system's language before the
        // theme was applied, as the program's own window is.
        ui::AppTheme::apply();
        show<AttendanceScreen>();
        click("09.03.2026");
        screenshot("day-picker-under-" + qEnvironmentVariable("LANG"));
        std::printf("%s\n", qUtf8Printable(pickerTexts()));
        return;
    }
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // Built from the running test's own names, so the started program runs this one test and the
    // filter survives a renaming.
    const QString filter = QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
    // The program reads the language from these, whether or not the system has it installed.
    const std::vector<std::vector<std::pair<QString, QString>>> languages = {
        {{"LANG", "C"}, {"LC_ALL", "C"}},
        {{"LANG", "en_US.UTF-8"}},
    };
    for (const auto& language : languages) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL outranks the other LC_ variables, and those outrank LANG. A value inherited from
        // the machine could therefore hide the language being tested, so these are removed before
        // the chosen ones are set.
        for (const char* name : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(name);
        for (const auto& [name, value] : language)
            environment.insert(name, value);
        environment.insert("MEROVIA_SYSTEM_LANGUAGE", "1");
        SCOPED_TRACE(language.front().second.toStdString());

        const QString shown = outputOf({QCoreApplication::applicationFilePath(), filter}, environment);
        // The output also carries the test framework's own lines, so parts are looked for. The
        // "\n" fixes where a line ends: an extra button or menu entry after the last expected one
        // would fail.
        EXPECT_THAT(shown, Holds("Ay: Mart\n"));
        EXPECT_THAT(shown, Holds("Günler: Pzt,Sal,Çar,Per,Cum,Cmt,Paz\n"));
        EXPECT_THAT(shown, Holds("Düğmeler: Mart,2026,Vazgeç,Tamam\n"));
        EXPECT_THAT(shown, Holds("Menü: &Geri al,&Yinele,Ke&s,&Kopyala,Ya&pıştır,Sil,Tümünü Seç\n"));
        EXPECT_THAT(shown, Holds("Sayı: 1.234.567,5\n"));
        EXPECT_THAT(shown, Holds("Tarih: 9 Mart 2026 Pazartesi"));
    }
}

TEST_F(Attendance, ALocalSaveReplacesARecordAndARemoteOneUpdatesIt) {
    const Id id = addStudent().id;
    // The blanks around the note are cut off before storing, as the "Ateşi var" below shows.
    attendance.saveDailyRows(today, {{id, "GELMEDI", "  Ateşi var "}});
    // The remote save updates the row in place: its id stays 1, and having no note to send leaves
    // the stored note alone.
    attendance.saveDailyRows(today, {{id, "IZINLI", std::nullopt}}, AttendanceRepository::Origin::Remote);
    EXPECT_THAT(records("id = 1"), ElementsAre("1 2026-03-09 IZINLI Ateşi var"));

    attendance.saveDailyRows(today, {{id, "GELDI", " "}});
    EXPECT_THAT(records(), ElementsAre("1 2026-03-09 GELDI -"));
    // The local save replaced the row, so the record with id 1 is gone although the pupil still
    // has one for that day.
    EXPECT_THAT(records("id = 1"), ElementsAre());
    EXPECT_THAT(auditTrail(),
                ElementsAre("GUNLUK_YOKLAMA_KAYDEDILDI|DEVAM_TAKIP|Tarih=2026-03-09; OgrenciSayisi=1|mudur",
                            Holds("UZAK_YOKLAMA_KAYDEDILDI"), Holds("GUNLUK")));
}

TEST_F(Attendance, ARefusedSaveStoresNothing) {
    addPupils(2);
    EXPECT_EQ(messageOf([&] {
                  // The second status is refused for its lower-case letters, and the valid first
                  // row must not be stored either.
                  attendance.saveDailyRows(today, {{1, "GELDI"}, {2, "geldi"}});
              }),
              "Geçersiz devam durumu: geldi");
    show<AttendanceScreen>();
    // The screen was loaded with the right to save; the accountant who takes over is refused when
    // saving.
    signIn(AppRoles::accountant);
    click("Kaydet");
    EXPECT_THAT(notice(), Holds("Devam kaydı tamamlanamadı: Bu işlem için müdür"));
    // Counts cannot be negative, so a sum of 0 proves both tables empty.
    EXPECT_EQ(count("student_attendance") + count("audit_logs"), 0);
}

TEST_F(Attendance, AnOfflineManagementPcKeepsNoRegisterOfItsOwn) {
    addPupils(2);
    qputenv("MEROVIA_ROLE", "yonetim");
    show<AttendanceScreen>();
    EXPECT_THAT(shownText(),
                Holds("devam kayıtları çağrı bilgisayarına aktarılamadığı için burada yapılamaz"));
    // The button can still be clicked here, so the refusal has to come from the save itself and be
    // shown as a notice.
    click("Kaydet");
    EXPECT_THAT(notice(), Holds("Devam kaydı tamamlanamadı: Çevrimdışı yönetim bilgisayarında devam kaydı "
                                "yapılamaz, çünkü bu değişiklik çağrı bilgisayarına aktarılamaz."));
    screenshot("attendance-offline");
    EXPECT_EQ(count("student_attendance") + count("audit_logs"), 0);
    // The call computer's server takes the same register from remote management.
    attendance.saveDailyRows(today, {{1, "GELDI"}}, AttendanceRepository::Origin::Remote);
    EXPECT_EQ(count("student_attendance"), 1);
}

TEST_F(Attendance, APupilDeletedInAnotherWindowIsLeftOutOfTheDaysSave) {
    addStudent({.firstName = "Elif"});
    const Id deleted = addStudent({.firstName = "Can", .lastName = "Öztürk"}).id;
    addStudent({.firstName = "Defne"});
    show<AttendanceScreen>();
    // The open screen still lists three pupils. The save must leave out the missing one, name that
    // pupil in the notice and count only the 2 it stored.
    database().execute("DELETE FROM students WHERE id = ?", {deleted});
    click("Kaydet");
    screenshot("attendance-deleted-pupil");
    EXPECT_EQ(notice(),
              "Günlük öğrenci takibi kaydedildi. Başka bir pencerede silinen öğrenci kayda alınmadı: "
              "Can Öztürk.");
    EXPECT_THAT(records(), ElementsAre("1 2026-03-09 GELDI -", "3 2026-03-09 GELDI -"));
    EXPECT_THAT(auditTrail(), ElementsAre(Holds("Tarih=2026-03-09; OgrenciSayisi=2")));
}

TEST_F(Attendance, TheSearchNarrowsWhatIsMarkedButNotWhatIsSaved) {
    const Id classId = addClass();
    addStudent({.firstName = "Elif", .classId = classId});
    addStudent({.firstName = "İsmail", .lastName = "Şahin", .classId = classId});
    addStudent({.firstName = "Can", .lastName = "Öztürk", .schoolNo = ""});
    addStudent({.firstName = "Defne", .lastName = "Koç", .classId = classId});
    addStudent({.firstName = "Ahmet", .isActive = false});
    // Pupil 3 gets no record and pupil 5 is inactive, so the screen has to supply a status for the
    // one and leave out the other.
    attendance.saveDailyRows(
        today, {{1, "GELMEDI", "Veli aradı"}, {2, "GELMEDI", ""}, {4, "GEC_KALDI", "Servis gecikti"}});
    openSection("Öğrenci Devam Takibi");
    screenshot("attendance");
    EXPECT_THAT(shownText(), Holds("1\nCan Öztürk\nNo: - • - / -"));
    // Inactive pupils are not counted, and the late pupil 4 does not count as absent, which gives
    // 4 and 2.
    EXPECT_THAT(shownText(), Holds("4 öğrenci • 2 gelmedi"));

    // The plain "i" has to find a name that starts with the Turkish capital "İ".
    type(searchLabel, "ismail");
    EXPECT_THAT(shownText(), Not(Holds("Elif")));
    // Only the pupil found by the search changes, so the number of absent pupils falls from 2 to 1
    // instead of 0.
    click("Görünenleri geldi yap");
    EXPECT_THAT(shownText(), Holds("4 öğrenci • 1 gelmedi"));
    // This matches a note, not a name, and leaves only pupil 4 for the status and note that
    // follow.
    type(searchLabel, "servis");
    choose("Durum", "İzinli");
    type(noteLabel, "Raporlu");
    click("Kaydet");
    EXPECT_EQ(notice(), "Günlük öğrenci takibi kaydedildi.");
    // Pupils hidden by the search are saved as well: 1 keeps its absence and note, and 3, which
    // had no record, is stored as present.
    EXPECT_THAT(records(), ElementsAre("1 2026-03-09 GELMEDI Veli aradı", "2 2026-03-09 GELDI -",
                                       "3 2026-03-09 GELDI -", "4 2026-03-09 IZINLI Raporlu"));
}

TEST_F(Attendance, AnotherDayDropsTheEditsAndAFailedLoadCannotBeSaved) {
    addPupils(1);
    show<AttendanceScreen>();
    choose("Durum", "Gelmedi");
    chooseNextDay();
    click("Kaydet");
    // The unsaved absence neither moves to the tenth nor gets written for the ninth; the single
    // record is the new day's default.
    EXPECT_THAT(records(), ElementsAre("1 2026-03-10 GELDI -"));

    show<AttendanceScreen>();
    // The session ends after the screen has loaded, so it is the loading of the next day that
    // fails, and Kaydet has to be disabled with it.
    SessionContext::instance().clear();
    chooseNextDay();
    EXPECT_THAT(shownText(), Holds("Devam takibi açılamadı:\nBu işlem için aktif"));
    EXPECT_FALSE(button("Kaydet")->isEnabled());
}

TEST_F(Attendance, EditsStayWithTheirPupilsInALongList) {
    addPupils(2000);
    show<AttendanceScreen>();
    // Far fewer cards than pupils exist at a time, so an edit must belong to a pupil and not to
    // the card that showed it.
    EXPECT_LT(all<AttendanceCard>().size(), 20);

    button("Görünenleri geldi yap")->setFocus();
    // A pupil takes two Tab stops, status and then note. From the button, the status of pupil n is
    // reached by Tab number 2n - 1, so 59 presses lead to pupil 30.
    for (int step = 0; step < 2 * 30 - 1; ++step)
        press(Qt::Key_Tab);
    // Down moves the status from present to absent, and the next Tab goes to the same pupil's
    // note.
    press(Qt::Key_Down);
    press(Qt::Key_Tab);
    typeKeys("Hasta");
    QScrollBar* scrollBar = all<AttendanceList>().at(0)->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
    EXPECT_THAT(shownText(), Holds("2000\nElif Kaya 2000"));
    // Pupil 30 is now out of view. A key typed here must not reach a note: the saved one has to be
    // "Hasta", without the "!".
    typeKeys("!");
    press(Qt::Key_Escape);
    EXPECT_TRUE(button("Görünenleri geldi yap")->hasFocus());

    click("Kaydet");
    EXPECT_EQ(count("student_attendance"), 2000);
    // Of the 2000 saved rows only pupil 30's may differ from a plain present record.
    EXPECT_THAT(records("status <> 'GELDI' OR note IS NOT NULL"), ElementsAre("30 2026-03-09 GELMEDI Hasta"));
}

} // namespace
} // namespace merovia::test
