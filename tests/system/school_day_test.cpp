/*
 * Plays one long scenario in which separately started desk and teacher programs, a phone browser
 * and the office screens of this process work on the same school data. The fixture's helpers enter
 * data through forms, and results are polled in the database, in recorded commands or by colours
 * on the screen, because other processes produce them. The steps build on one another:
 * registration supplies the PINs, names and ids that the later calls, handover and payment need.
 * The phone's text decides which pupil is answered there; the other goes through the overdue
 * alert, the teacher module and the handover.
 */
#include "app/management_screens.h"
#include "browser/browser.h"
#include "core/recovery/database_maintenance_service.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "faults/whole_database.h"
#include "features/cards/card_order_data.h"
#include "features/messages/data/teacher_message_repository.h"
#include "features/remote/data/client_store.h"
#include "support/center_test.h"
#include "support/processes.h"
#include "support/stand_in.h"
#include "ui/theme.h"

#include <QProcess>
#include <QRegularExpression>

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::Contains;

// Typed twice into the setup form of the launched program and once more at this process's own
// sign-in, so all three entries must agree.
constexpr const char* directorPassword = "Cinar2026okul";
constexpr const char* pinLabel = "4 haneli öğrenci PIN’i";
constexpr const char* teacherPin = "2468";
// The phone page's call area is read a single time after this wait, without polling, so the wait
// has to outlast the page's own refresh.
constexpr auto phonePoll = 15s;

/// A pupil as the office registered it, with the PIN that its form showed.
struct Pupil {
    QString name;
    // Read from the form before it is saved, and typed later at the terminal.
    QString pin;
    // The students row id, read back after saving; the call queries select by it.
    Id id = 0;
};

/// One school's day from an empty data root. The desk, the phone page and the teacher module are the real
/// ones; the office works at the management PC beside the desk, whose screens this process shows on the same
/// data root.
class SchoolDay : public CenterTest {
protected:
    SchoolDay() {
        desk.environment.insert("PATH", qEnvironmentVariable("PATH"));
        teacherScreen.environment.insert("PATH", qEnvironmentVariable("PATH"));
    }

    /// The management mode's first start on an empty data root asks for the director's account. Its form is
    /// filled by keyboard in the real program; this PC then signs in with it.
    void setUpTheSchool() {
        ASSERT_FALSE(QFile::exists(ApplicationPaths::databaseFile()));
        auto management = desk.launch();
        const QString window = desk.waitForWindow(titles::management);
        // A window can exist before its form is painted. The primary colour on the screen serves
        // as the sign that keystrokes will reach the fields.
        ASSERT_TRUE(waitUntil([this] { return desk.shows(ui::theme::primary); }, 60s)) << "no form";
        desk.screenshot("day-first-setup");
        // The entries follow the form's focus order, because a Tab after each one is all that
        // selects the next field. A field added to the form shifts everything typed after it.
        for (const char* entry : {"Ayşe Yıldırım", "ayse", "ofis@cinar.example", "05320001122"}) {
            desk.xdotool({"type", "--window", window, "--delay", "12", entry});
            desk.xdotool({"key", "--window", window, "Tab"});
        }
        // The fourth entry has already sent its own Tab; this second one passes over one more
        // focus stop before the password.
        desk.xdotool({"key", "--window", window, "Tab"});
        // The password goes in twice: Tab leads from the first field to its repetition, and Return
        // there sends the form.
        for (const char* key : {"Tab", "Return"}) {
            desk.xdotool({"type", "--window", window, "--delay", "12", directorPassword});
            desk.xdotool({"key", "--window", window, key});
        }
        // The account is written by the other process, so its row is awaited rather than checked
        // at once.
        ASSERT_TRUE(waitUntil([] {
            return count("app_users WHERE username = 'ayse' AND role = 'MUDUR'") == 1;
        })) << "the director's account was not made";
        EXPECT_TRUE(waitUntil([this] { return desk.shows(ui::theme::page); })) << "the centre did not open";
        desk.screenshot("day-first-centre");
        management->terminate();
        ASSERT_EQ(management->waitForExit(), 0);

        showSignInGate(screens());
        settle();
        // The newline sends the sign-in form by Enter. The lock button asserted next exists once
        // somebody is signed in.
        type("Şifre", QString(directorPassword) + '\n');
        ASSERT_TRUE(hasButton("Kilitle")) << shownText();
        screenshot("day-centre");
    }

    /// A class together with its new teacher, whose login code the teachers' list shows.
    QString addClassAndTeacher() {
        openSection("Sınıflar");
        click("Sınıf Ekle");
        type("Sınıf seviyesi", "3");
        // Entered in lower case on purpose: level 3 with section a must be listed as "3 / A"
        // below.
        type("Şube", "a");
        click("Bu ekrandan yeni öğretmen ekle");
        type("Ad", "Selin");
        type("Soyad", "Aydın");
        type("Branş / unvan", "Sınıf Öğretmeni");
        // Enter sends the teacher's form, which was opened from the class form; the click that
        // follows saves the class itself.
        type("4 haneli uzaktan giriş PIN’i", QString(teacherPin) + '\n');
        click("Kaydet");
        EXPECT_THAT(rows(), Contains(Holds("3 / A")));

        openSection("Öğretmenler");
        const QRegularExpression code("Öğretmen kodu: (\\d+)");
        const QString teacherRow = rows().join('\n');
        const QRegularExpressionMatch shown = code.match(teacherRow);
        EXPECT_TRUE(shown.hasMatch()) << teacherRow;
        // Without a match this is an empty string. The function returns a value and so cannot use
        // ASSERT; the test body checks for the empty code instead.
        return shown.captured(1);
    }

    /// What every card order tells the vendor about the school.
    void fillSchoolOrderProfile() {
        openSection("Kart Satış Merkezi");
        click("Okul sipariş bilgileri");
        type("Okul adı", "Çınar İlkokulu");
        type("Sipariş yetkilisi", "Ayşe Yıldırım");
        type("Okul telefonu", "0532 000 11 22");
        click("Kaydet");
        EXPECT_THAT(notice(), Holds("Okul sipariş bilgileri kaydedildi."));
    }

    Pupil registerPupil(const QString& number, const QString& firstName) {
        openSection("Öğrenciler");
        click("Öğrenci Ekle");
        type("Okul numarası", number);
        type("Adı", firstName);
        type("Soyadı", "Arslan");
        // The short form 3a stands for the class listed as "3 / A", and the newline confirms it.
        type("Sınıf ve şube", "3a\n");
        type("Ebeveyn / veli adı soyadı", "Gül Arslan");
        type("Ebeveyn / veli telefonu", "5321234567");
        // Both pupils get the same group code, which is what lets one sibling's PIN call the other
        // as well.
        type("Kardeş / aile grup kodu", "ARSLAN");
        // Must come before the save, after which the form is no longer there to read.
        const QString pin = field(pinLabel)->value();
        click("Kaydet");
        // The first card's order goes to the vendor by WhatsApp.
        vendorLink.waitForCalls(++orders);
        click("Gönderildi");
        EXPECT_THAT(rows(), Contains(AllOf(Holds(firstName + " Arslan"), Holds("PIN hazır"))));
        // The school number identifies the new row. If the pupil was not stored, value() throws
        // and the test fails here instead of going on with id 0.
        const Id id = database().integer("SELECT id FROM students WHERE school_no = ?", {number}).value();
        return {firstName + " Arslan", pin, id};
    }

    void bindCard(const Pupil& pupil, const QString& uid) {
        openSection("Kart Satış Merkezi");
        clickRow(pupil.name);
        choose("Üretim durumu", "Kart basıldı");
        // The UID arrives here as "04 a1 b2 c3" while the reader later types "04a1b2c3"; the call
        // succeeds if both spellings lead to the same card.
        type("Kart UID", uid + '\n');
        click("Kaydet");
        EXPECT_THAT(rows(), Contains(AllOf(Holds(pupil.name), Holds("UID tanımlandı"))));
    }

    /// Starts a desk mode, once this process has let go of the database, and waits for its green chip.
    std::unique_ptr<Child> startDesk(const QStringList& flags, const QString& title) {
        // Pending work of the office screens may still use the connection, so it is allowed to
        // finish before the database is closed.
        settle();
        DatabaseService::instance().close();
        auto program = desk.launch(flags);
        // Remembered for typeAtTheDesk, which therefore needs a desk started before it and types
        // into the one started last.
        deskWindow = desk.waitForWindow(title);
        EXPECT_TRUE(waitUntil([this] { return desk.shows(ui::theme::success); }, 60s)) << "no ready chip";
        return program;
    }

    // The closing Return completes the entry, so this serves both as the card reader and as a
    // guardian typing a PIN.
    void typeAtTheDesk(const QString& text) const {
        desk.xdotool({"type", "--window", deskWindow, "--delay", "12", text});
        desk.xdotool({"key", "--window", deskWindow, "Return"});
    }

    // Open means shown on the screen or being prepared. A call that has been handed over no longer
    // counts.
    static qint64 openCallsOf(const Pupil& pupil) {
        return count(
            QString("calls WHERE student_id = %1 AND status IN ('EKRANDA_GOSTERILDI', 'HAZIRLANIYOR')")
                .arg(pupil.id)
                .toStdString());
    }

    // The highest id is the newest call. A pupil without calls yields an empty string, so a
    // comparison fails instead of throwing.
    static QString callStatusOf(const Pupil& pupil) {
        return database()
            .text("SELECT status FROM calls WHERE student_id = ? ORDER BY id DESC LIMIT 1", {pupil.id})
            .value_or("");
    }

    /// Where the teacher module paints the stripe of a call that waits for its answer: a column of the
    /// warning colour taller than any letter.
    std::optional<QPoint> waitingCallCard() const {
        const QImage screen = teacherScreen.grab();
        const QRgb stripe = ui::theme::warning.rgb();
        for (int x = 0; x < screen.width(); ++x) {
            int run = 0;
            for (int y = 0; y < screen.height(); ++y) {
                // Any other colour resets the run, so 40 matching pixels must lie directly below
                // one another. A stripe starting at y = 100 is accepted at y = 139, and the
                // returned point has y = 139 - 20 = 119 and lies 60 pixels to the right of the
                // stripe, inside the card.
                run = screen.pixel(x, y) == stripe ? run + 1 : 0;
                if (run >= 40)
                    return QPoint(x + 60, y - run / 2);
            }
        }
        return std::nullopt;
    }

    /// Five minutes on, the desk's check for overdue answers finds the calls that nobody has answered.
    static void fiveMinutesPass() {
        // The time is computed once and captured, so the clock stands still one second past the
        // five minutes. It changes in this process alone, which is why the check is called
        // directly here; the empty function afterwards brings back the real time.
        Clock::replace([later = Clock::now() + 301s] { return later; });
        TeacherMessageRepository().processOverdueMessages();
        Clock::replace({});
    }

    // The dash sends the text to standard output. Since simplified() turns each run of spaces and
    // line breaks into one space, expected texts can span two columns of the page. If the tool
    // fails, the text is empty and the caller's match fails.
    static QString textOfPdf(const QString& file) {
        QProcess process;
        process.start("pdftotext", {"-layout", file, "-"});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput()).simplified();
    }

    const StandIn speech{"espeak-ng"};
    const StandIn vendorLink{"xdg-open"};
    size_t orders = 0;
    Desktop desk;
    QString deskWindow;
    // Declared before teacherScreen, which keeps its address: members are built in this order and
    // destroyed in reverse.
    SecondPc teacherPc;
    Desktop teacherScreen{&teacherPc};
};

TEST_F(SchoolDay, RunsFromTheFirstSetupToTheEveningBackup) {
    writeVendorFile();
    // An ASSERT that fails inside a helper leaves just that helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(setUpTheSchool());
    const QString teacherCode = addClassAndTeacher();
    ASSERT_FALSE(teacherCode.isEmpty());
    // Comes before the pupils, because registering one already sends a card order.
    fillSchoolOrderProfile();
    const Pupil zeynep = registerPupil("301", "Zeynep");
    const Pupil emre = registerPupil("302", "Emre");
    ASSERT_NE(zeynep.pin, emre.pin);
    // The second pupil gets no card and can be called by PIN alone.
    bindCard(zeynep, "04 a1 b2 c3");

    // The morning's first guardian holds Zeynep's card to the reader.
    auto program = startDesk({"--unit"}, titles::callScreen);
    typeAtTheDesk("04a1b2c3");
    ASSERT_TRUE(waitUntil([&] { return openCallsOf(zeynep) == 1; })) << "the card called nobody";
    EXPECT_TRUE(waitUntil([this] { return speech.calls().size() == 1; })) << "the call was not announced";
    EXPECT_EQ(count("call_events WHERE details = 'Zeynep Arslan çağrı ekranında gösterildi. Yöntem: KART.'"),
              1);
    desk.screenshot("day-card-call");
    // The card's call stays open in the database, which the sibling check at the terminal relies
    // on.
    program->terminate();
    ASSERT_EQ(program->waitForExit(), 0);

    // Their mother types Emre's PIN at the terminal: both siblings are called, Zeynep only once.
    program = startDesk({"--terminal"}, titles::pinTerminal);
    typeAtTheDesk(emre.pin);
    ASSERT_TRUE(waitUntil([&] { return openCallsOf(emre) == 1; })) << "the family PIN called nobody";
    // The card had already opened this call, so the family PIN must leave the count at 1 and not
    // raise it to 2.
    EXPECT_EQ(openCallsOf(zeynep), 1);
    EXPECT_EQ(count("call_events WHERE details LIKE '%Yöntem: PIN_AILE.'"), 1);
    // Counts the announcement of the card call too. It is an ASSERT because back() needs at least
    // one entry.
    ASSERT_TRUE(waitUntil([this] { return speech.calls().size() == 2; })) << "the PIN call was not announced";
    EXPECT_THAT(speech.calls().back().input, Holds(emre.name));
    // The terminal photographs the guardian into the call that the PIN made, not into Zeynep's.
    EXPECT_TRUE(waitUntil([] { return count("calls WHERE photo_status = 'BEKLIYOR'") == 0; }))
        << "a call still waits for its photo";
    EXPECT_EQ(count("call_events WHERE event_type LIKE 'FOTOGRAF_%'"), 2);
    desk.screenshot("day-family-pin");

    // Selin answers the newest call on her phone.
    Browser phone;
    phone.open("/ogretmen");
    phone.type("Öğretmen kodu", teacherCode);
    phone.type("4 haneli PIN", teacherPin);
    phone.tap("Giriş yap");
    phone.wait(phonePoll);
    const QString shownOnPhone = phone.text("#call");
    EXPECT_THAT(shownOnPhone, AllOf(Holds("Son Çağrı"), Holds("3 / A"), Holds("Onayla")));
    // Both calls are open, and the page's text tells which one it offers. The references name the
    // two original objects, so comparing addresses on the next line selects the other pupil.
    const Pupil& answeredOnPhone = shownOnPhone.contains(emre.name) ? emre : zeynep;
    const Pupil& answeredAtPc = &answeredOnPhone == &emre ? zeynep : emre;
    phone.tap("Onayla");
    EXPECT_THAT(phone.text("#call"), Holds("Onaylandı, öğrenci hazırlanıyor."));
    phone.screenshot("day-phone-answer");
    EXPECT_EQ(callStatusOf(answeredOnPhone), "HAZIRLANIYOR");
    EXPECT_EQ(callStatusOf(answeredAtPc), "EKRANDA_GOSTERILDI");

    // Has to run between the two answers: one call is answered by now and the other is not, hence
    // exactly one alert.
    fiveMinutesPass();
    openSection("İdare Uyarıları");
    EXPECT_THAT(rows(), Contains(Holds(answeredAtPc.name + " çağrısına öğretmen yanıt vermedi")));
    EXPECT_EQ(count("admin_alerts WHERE is_resolved = 0"), 1);

    // The class's PC answers the other call from the teacher module, which finds the desk by itself.
    ClientStore::rememberTeacher({teacherCode, teacherPin});
    const auto teacher = teacherScreen.launch({"--teacher"});
    const QString moduleWindow = teacherScreen.waitForWindow(titles::teacherModule);
    // Just the code and PIN were stored above, so an address in the store can come from the
    // module's own search.
    ASSERT_TRUE(waitUntil([] { return ClientStore::server() == "192.168.77.10:8787"; }, 60s))
        << "the teacher module did not find the desk";
    std::optional<QPoint> card;
    // Each attempt stores its latest position in card, and the ASSERT guarantees that it is set
    // before the click uses it.
    ASSERT_TRUE(waitUntil([&] { return (card = waitingCallCard()).has_value(); }, 60s))
        << "the teacher module shows no waiting call";
    teacherScreen.screenshot("day-teacher-module");
    teacherScreen.xdotool(
        {"mousemove", QString::number(card->x()), QString::number(card->y()), "click", "1"});
    // The click selected the card; Right moves on to its answer button and Return presses it.
    teacherScreen.xdotool({"key", "--window", moduleWindow, "Right", "Return"});
    EXPECT_TRUE(waitUntil([&] { return callStatusOf(answeredAtPc) == "HAZIRLANIYOR"; }))
        << "the teacher module's answer did not arrive";
    EXPECT_TRUE(waitUntil([this] { return !waitingCallCard(); }))
        << "the answered call still waits on screen";
    teacherScreen.screenshot("day-teacher-answer");
    teacher->terminate();
    EXPECT_EQ(teacher->waitForExit(), 0);

    // Gül Arslan collects the pupil at the office, who hands them over.
    openSection("Güvenli Öğrenci Teslimi");
    // Searches by the first name in lower case, "emre" for instance, and Enter takes the match.
    type("Öğrenci seçin", answeredAtPc.name.section(' ', 0, 0).toLower() + '\n');
    click("Teslim kişisi tanımla");
    type("Ad soyad", "Gül Arslan");
    type("Yakınlık", "Anne");
    click("Kaydet");
    // The first click opens the handover for this person, the second confirms it.
    clickRow("Gül Arslan", "Teslim et");
    click("Teslim et");
    EXPECT_THAT(rows(), Contains(Holds(answeredAtPc.name + " → Gül Arslan")));
    EXPECT_EQ(callStatusOf(answeredAtPc), "TESLIM_EDILDI");
    openSection("İdare Uyarıları");
    EXPECT_THAT(rows(), testing::Not(Contains(Holds("çağrısına öğretmen yanıt vermedi"))))
        << "the alert of the handed-over call is open";

    openSection("Öğrenci Devam Takibi");
    // Saved without marking anybody, so both pupils must be stored as present by default. The
    // count uses local time because SQLite's date('now') is in UTC.
    click("Kaydet");
    EXPECT_EQ(notice(), "Günlük öğrenci takibi kaydedildi.");
    EXPECT_EQ(
        count("student_attendance WHERE attendance_date = date('now', 'localtime') AND status = 'GELDI'"), 2);

    openSection("Ödeme Merkezi");
    click("Ödeme Ayarları");
    choose("Kurum türü", "Özel okul");
    type("Okul IBAN", "TR330006100519786457841326");
    click("Ödeme merkezi etkin");
    click("Ayarları Kaydet");
    click("Öğrenim ve Taksitler");
    clickRow(zeynep.name);
    type("Yıllık / dönemlik ücret", "40000");
    click("Ücret Bilgisini Kaydet");
    // Turkish notation: the dot groups thousands and the comma starts the decimals, so this is
    // 2750.50 and the receipt prints "2.750,50".
    type("Alınan ödeme", "2.750,5");
    // The receipt number also becomes the name of the PDF file.
    type("Makbuz numarası", "M-1");
    click("Ödeme Ekle");
    click("PDF Kaydet");
    const QString receipt = path("home/Documents/Merovia/Makbuzlar/M-1.pdf");
    EXPECT_EQ(notice(), "Makbuz kaydedildi: " + receipt);
    EXPECT_THAT(textOfPdf(receipt), AllOf(Holds("Ödeyen : Gül Arslan Öğrenci : Zeynep Arslan"),
                                          Holds("ALINAN TUTAR: 2.750,50 TL")));
    click("Kapat");
    // The fee less the payment: 40.000,00 - 2.750,50 = 37.249,50.
    EXPECT_THAT(shownText(), Holds("Kalan: 37.249,50 TL"));

    const size_t backupsBefore = DatabaseMaintenanceService::listBackups().size();
    openSection("Sistem Sağlığı ve Veri Kurtarma");
    click("Şimdi Doğrulanmış Yedek Al");
    // Takes everything after the first ": " of the notice, which is the path of the backup file.
    const QString backedUp = notice().section(": ", 1);
    EXPECT_THAT(notice(), Holds("Doğrulanmış veritabanı yedeği oluşturuldu: "));
    EXPECT_EQ(DatabaseMaintenanceService::listBackups().size(), backupsBefore + 1);
    {
        // What a restore of this evening's backup would bring back.
        Database backup(backedUp, Database::Access::ReadOnly);
        expectWhole(backup);
        // These tables were filled during the day, so equal counts show that the backup holds the
        // day's last entries too.
        for (const char* table : {"finance_payments", "student_deliveries", "student_attendance", "calls"})
            EXPECT_EQ(backup.integer(std::string("SELECT COUNT(*) FROM ") + table), count(table)) << table;
    }
    screenshot("day-backup");

    // The terminal has been running beside the office work since the PIN call; the checks below
    // cover the database and the error log after that shared use.
    program->terminate();
    EXPECT_EQ(program->waitForExit(), 0);
    expectWhole(database());
    EXPECT_EQ(errorLog(), "");
}

} // namespace
} // namespace merovia::test
