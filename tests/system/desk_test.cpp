/*
 * Runs the real program on a desktop, types cards and PINs into its window as a reader would, and
 * judges it by its colours on screen, its database rows, its log and its calls to a speech
 * program. Each test first stores its rows through this process, then start() closes that
 * connection and launches the program. After that the two processes meet only in the files of the
 * shared data root. Because the program works at its own pace, the tests wait for a row, a log
 * line or a colour before they take the next step.
 */
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "features/announcements/domain/announcement_phrase_builder.h"
#include "features/camera/data/camera_settings_repository.h"
#include "features/students/domain/student_special_colors.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "support/server_test.h"
#include "support/stand_in.h"
#include "support/stand_in_camera.h"
#include "support/test.h"
#include "ui/theme.h"

namespace merovia::test {
namespace {

/// The desk as a school runs it: the real program in its window, a reader that types, and the database that
/// teachers' screens read.
class Desk : public SchoolTest {
protected:
    /// Starts the program once the test's rows are stored, and waits until it listens.
    void start(const QStringList& flags, const QString& title) {
        // Copied here and not when the fixture was built, so a PATH changed in the test body
        // reaches the program.
        desktop.environment.insert("PATH", qEnvironmentVariable("PATH"));
        DatabaseService::instance().close();
        program = desktop.launch(flags);
        window = desktop.waitForWindow(title);
        // The success colour on screen is the sign that the program is ready. A failure here ends
        // only start(), and the test body runs on.
        ASSERT_TRUE(waitUntil([this] { return desktop.shows(ui::theme::success); })) << "no ready chip";
    }

    // Return ends the entry, as a card reader does after the number. The keys go to the window
    // found by start(), so that must have run first.
    void typeOnReader(const QString& text) const {
        desktop.xdotool({"type", "--window", window, "--delay", "12", text});
        desktop.xdotool({"key", "--window", window, "Return"});
    }

    Desktop desktop;
    std::unique_ptr<Child> program;
    QString window;
};

TEST_F(Desk, ATypedCardCallsItsPupilOnceSpeaksAndPhotographsAndStartUpTidiesOldCalls) {
    const StandIn espeak("espeak-ng");
    StandInCamera camera;
    // The session lasts only while the camera settings are saved. It is cleared again before the
    // pupils and calls are stored.
    signIn();
    CameraSettingsRepository().save(camera.settings());
    SessionContext::instance().clear();
    const Student pupil = addStudent({.firstName = "Ayşe Nur",
                                      .lastName = "Karadağ",
                                      .schoolNo = "2417",
                                      .cardUid = "5A7B9C1D",
                                      .specialStatusColor = "RED",
                                      .specialStatusNote = "Astım ilacı çantasında"});
    const Student other = addStudent({.firstName = "Burak"});
    // Two leftovers of different kinds: a call 13 hours old, which start-up must time out, and one
    // only 10 minutes old whose photo was still being taken, which must end as failed.
    const Id stale = addCall(other.id, {.createdAt = Clock::now() - 13h});
    const Id unfinishedPhoto = addCall(addStudent({.firstName = "Cansu"}).id,
                                       {.createdAt = Clock::now() - 10min, .photoStatus = "CEKILIYOR"});
    // Dropped so that finding the index later proves that start-up put it back.
    database().execute("DROP INDEX IF EXISTS index_calls_active");

    start({"--unit"}, titles::callScreen);
    // The colour must be absent before the card is typed, or seeing it afterwards would prove
    // nothing.
    EXPECT_FALSE(desktop.shows(StudentStatusStyle::color("RED")));
    // Typed in lower case on purpose: the pupil's card is stored in capitals, and the call must
    // carry that form.
    typeOnReader("5a7b9c1d");
    ASSERT_TRUE(waitUntil([this] { return count("calls WHERE card_uid = '5A7B9C1D'") == 1; }));
    EXPECT_TRUE(waitUntil([this] { return desktop.shows(StudentStatusStyle::color("RED")); }))
        << "the pupil's special status is not shown";
    ASSERT_TRUE(waitUntil([this] { return count("calls WHERE photo_status = 'BASARILI'") == 1; }));
    ASSERT_TRUE(waitUntil([&espeak] { return espeak.calls().size() == 1; }));
    desktop.screenshot("desk-card-call");
    // The first call has been stored, photographed and announced by now, so whatever these two
    // repeats add would show up as a second row or a second announcement.
    typeOnReader("5A7B9C1D");
    typeOnReader("5A7B9C1D");

    EXPECT_EQ(database().text("SELECT status FROM calls WHERE id = ?", {stale}), "ZAMAN_ASIMI");
    EXPECT_EQ(database().text("SELECT photo_status FROM calls WHERE id = ?", {unfinishedPhoto}), "BASARISIZ");
    EXPECT_EQ(count("sqlite_master WHERE name = 'index_calls_active'"), 1);
    // The program is ended before the rows and announcements are counted, so nothing can be added
    // between one check and the next.
    program->terminate();
    EXPECT_EQ(program->waitForExit(), 0);
    EXPECT_EQ(count(QString("calls WHERE student_id = %1").arg(pupil.id).toStdString()), 1);
    EXPECT_EQ(
        count(
            "call_events WHERE event_type = 'EKRANDA_GOSTERILDI' AND details LIKE 'Ayşe Nur Karadağ%KART.'"),
        1);
    EXPECT_EQ(espeak.calls().size(), 1) << "a repeated card is not announced again";
    EXPECT_THAT(espeak.calls().at(0).input, Holds(AnnouncementPhraseBuilder::forStudent(pupil)));

    const QString photo =
        database().text("SELECT photo_path FROM calls WHERE student_id = ?", {pupil.id}).value();
    EXPECT_TRUE(photo.startsWith(ApplicationPaths::photosFolder("calls"))) << photo;
    EXPECT_THAT(QFileInfo(photo).fileName(), Holds("2417"));
    const QImage stored(photo);
    EXPECT_FALSE(stored.isNull());
    // The longer side is measured, so the check holds for upright pictures as well as wide ones.
    EXPECT_LT(std::max(stored.width(), stored.height()), 1920) << "the picture was not scaled";
    // The card number must stay out of the error log. The PIN test below asks the same of its PIN.
    EXPECT_THAT(errorLog(), testing::Not(Holds("5A7B9C1D")));
}

TEST_F(Desk, AFamilyPinTypedAtThePinTerminalCallsTheSiblings) {
    const Id first = addStudent({.firstName = "Deniz", .lastName = "Aksoy", .familyCode = "AKSOY"}).id;
    const Id second =
        addStudent({.firstName = "Derin", .lastName = "Aksoy", .pin = "3691", .familyCode = "AKSOY"}).id;
    // Kaan belongs to no family and has another PIN. With him stored, a count of two shows that
    // the siblings alone were called.
    addStudent({.firstName = "Kaan", .pin = "1470"});

    start({"--terminal"}, titles::pinTerminal);
    typeOnReader("3691");
    ASSERT_TRUE(waitUntil([this] { return count("calls") == 2; }));
    desktop.screenshot("desk-family-pin");
    program->terminate();
    EXPECT_EQ(program->waitForExit(), 0);
    // A call made by PIN carries the word PIN in place of a card number, and both siblings must
    // have one although only Derin's PIN was typed.
    EXPECT_EQ(count(QString("calls WHERE card_uid = 'PIN' AND student_id IN (%1, %2)")
                        .arg(first)
                        .arg(second)
                        .toStdString()),
              2);
    EXPECT_EQ(count("call_events WHERE details LIKE '%Yöntem: PIN_AILE.'"), 2);
    EXPECT_THAT(errorLog(), testing::Not(Holds("3691")));
}

TEST_F(Desk, StartedBeforeItsNetworkHasAnAddressItSaysSoAndServesWithinSecondsOfOne) {
    StandInCamera camera; // so that only the teachers' tile can wait
    signIn();
    CameraSettingsRepository().save(camera.settings());
    SessionContext::instance().clear();
    // Held in an optional so that the test can end it partway, by reset(), while the program keeps
    // running.
    auto noAddress = std::make_optional<OwnAddress>();

    start({"--unit"}, titles::callScreen);
    ASSERT_TRUE(waitUntil([] { return errorLog().contains("Etkin özel IPv4 okul ağı bulunamadı."); }));
    EXPECT_TRUE(waitUntil([this] { return desktop.shows(ui::theme::warning); }));
    desktop.screenshot("desk-without-network");

    noAddress.reset();
    QElapsedTimer sinceTheAddressCame;
    sinceTheAddressCame.start();
    const auto serves = [] {
        // messageOf returns this text when the request throws nothing, so equality means that the
        // server answered. An Error counts as not serving yet, and waitUntil asks again.
        return messageOf([] { Caller().get("/api/health"); }) == "(nothing was thrown)";
    };
    ASSERT_TRUE(waitUntil(serves));
    // The limit of 8000 ms leaves 3 seconds beyond a full 5-second wait for the connection and the
    // answer.
    EXPECT_LT(sinceTheAddressCame.elapsed(), 8000) << "within one look of five seconds";
    EXPECT_TRUE(waitUntil([this] { return !desktop.shows(ui::theme::warning); }));
    // However many looks failed while there was no address, the log names the trouble once.
    EXPECT_EQ(errorLog().count("Etkin özel IPv4 okul ağı bulunamadı."), 1);
    program->terminate();
    EXPECT_EQ(program->waitForExit(), 0);
}

} // namespace
} // namespace merovia::test
