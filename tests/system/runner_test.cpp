/*
 * Starts the real program in each of its modes and checks how it opens, hides, fails and ends. The
 * evidence comes from outside the process: window titles and states, colours on screen, exit
 * codes, and the files left in the data root. A lock file in the logs folder marks an open
 * session; it is there while a mode runs and gone after an orderly end. Each test has a new data
 * root, but launches within one test share it, so their order can matter.
 */
#include "base/files.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "support/processes.h"
#include "support/small_disk.h"
#include "support/test.h"
#include "ui/theme.h"

#include <QTcpServer>

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::Not;

class Runner : public SchoolTest {
protected:
    bool isShown(const QString& title) const { return !desktop.findWindow(title).isEmpty(); }

    static bool sessionIsOpen(const QString& mode) {
        return QFile::exists(ApplicationPaths::logsFolder() + "/uygulama_calisiyor_" + mode + ".lock");
    }

    void clickAt(const QPoint& point, const QString& mouseButton = "1") const {
        desktop.xdotool(
            {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", mouseButton});
    }

    /// Clicks the tray icon once the tray has taken it in.
    void clickTrayIcon(const QString& mouseButton) const {
        const auto hasIcon = [this] {
            return desktop.run({"xwininfo", "-tree", "-name", "panel"}).contains("tavrin");
        };
        ASSERT_TRUE(waitUntil(hasIcon));
        clickAt(desktop.geometry(desktop.findWindow("panel")).center(), mouseButton);
    }

    Desktop desktop;
};

TEST_F(Runner, EachModeOpensItsWindowAndEndsCleanlyOnSigterm) {
    struct Mode {
        QStringList flags;
        const char* title;
        const char* key;
        bool isKiosk;
    };
    // The two clients must stay first. They are expected to leave no database file, and one made
    // by a later mode would remain in the shared root. The last entry also shows that a flag which
    // merely begins like --teacher does not open the teacher's window.
    const Mode modes[] = {
        {{"--teacher"}, "Merovia - Ogretmen Modulu", "ogretmen_modulu", false},
        {{"--remote-admin"}, titles::management, "uzak_yonetim", false},
        {{}, titles::management, "yonetim", false},
        {{"--unit"}, titles::callScreen, "cagri_ekrani", true},
        {{"--teacher-x", "--terminal"}, "Merovia - Sifre Terminali", "sifre_terminali", true},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.key);
        // Compares positions in the array, so it works only because the loop takes each mode by
        // reference. Indexes 0 and 1 are clients.
        const bool isClient = &mode < modes + 2;
        const auto program = desktop.launch(mode.flags);
        const QString state =
            desktop.run({"xprop", "-id", desktop.waitForWindow(mode.title), "_NET_WM_STATE"});
        EXPECT_EQ(state.contains("ABOVE") && state.contains("MAXIMIZED"), mode.isKiosk);
        EXPECT_EQ(QFile::exists(ApplicationPaths::databaseFile()), !isClient);
        EXPECT_TRUE(sessionIsOpen(mode.key));

        program->terminate();
        EXPECT_EQ(program->waitForExit(), 0);
        EXPECT_FALSE(sessionIsOpen(mode.key));
        // SQLite removes the -wal file when the last connection closes properly, so one left
        // behind means that the process ended with the database open.
        EXPECT_FALSE(QFile::exists(ApplicationPaths::databaseFile() + "-wal"))
            << "the database was not closed";
    }
}

TEST_F(Runner, ASecondStartRaisesTheFirstAndLeaves) {
    const auto first = desktop.launch();
    // Without --sync: xdotool would wait without end for a window manager that is slow to answer.
    desktop.xdotool({"windowminimize", desktop.waitForWindow(titles::management)});
    // The window must be gone from view before the second start, or finding it afterwards would
    // not show that it was raised.
    ASSERT_TRUE(waitUntil([this] { return !isShown(titles::management); }));

    EXPECT_EQ(desktop.launch()->waitForExit(), 0);
    EXPECT_TRUE(waitUntil([this] { return isShown(titles::management); }));

    // The key goes to the focused window, so the raised one must have the focus first.
    const QString window = desktop.waitForWindow(titles::management);
    ASSERT_TRUE(waitUntil([&] {
        desktop.xdotool({"windowactivate", window});
        return desktop.xdotool({"getactivewindow"}) == window;
    }));
    desktop.xdotool({"key", "alt+F4"});
    EXPECT_EQ(first->waitForExit(), 0);
    EXPECT_EQ(errorLog(), "");
}

TEST_F(Runner, AModeWhosePortIsHeldEndsWithoutASession) {
    QTcpServer otherUsersProcess;
    ASSERT_TRUE(otherUsersProcess.listen(QHostAddress::LocalHost, 18780));
    // Giving way to the holder of the port counts as an orderly end, with exit code 0, and comes
    // before a database is created.
    EXPECT_EQ(desktop.launch()->waitForExit(), 0);
    EXPECT_FALSE(QFile::exists(ApplicationPaths::databaseFile()));
}

TEST_F(Runner, TheStartAfterAKillLogsTheUncleanEnd) {
    auto program = desktop.launch();
    desktop.waitForWindow(titles::management);
    // Read while the process still exists, because the next start must name this number in its
    // log.
    const QString processId = QString::number(program->processId());
    program.reset();
    // Without this wait the search for the new window could find the old one.
    ASSERT_TRUE(waitUntil([this] { return !isShown(titles::management); }));

    program = desktop.launch();
    desktop.waitForWindow(titles::management);
    EXPECT_THAT(errorLog(), AllOf(Holds("ONCEKI_OTURUM_BEKLENMEDIK_KAPANDI"), Holds("PID=" + processId)));
}

TEST_F(Runner, AFileOfGarbageGivesTheFailureScreenAndStaysUntouched) {
    // The text takes 26 bytes in UTF-8, so 400 copies make 10,400 bytes. That is well beyond
    // SQLite's 100-byte header, and the file cannot pass for an empty or new database.
    const QByteArray garbage = QByteArray("bu bir veritabanı değil ").repeated(400);
    writeFileAtomically(ApplicationPaths::databaseFile(), garbage);

    const auto program = desktop.launch({"--unit"});
    desktop.waitForWindow(titles::callScreen);
    EXPECT_TRUE(waitUntil([this] { return desktop.shows(ui::theme::danger); }));
    desktop.screenshot("startup-failure");
    program->terminate();

    EXPECT_EQ(program->waitForExit(), 0);
    // The daily backup must not have run, as it would have copied the garbage.
    EXPECT_THAT(errorLog(), AllOf(Holds("BASLANGIC_KRITIK"), Not(Holds("VERITABANI_GUNLUK_YEDEK"))));
    EXPECT_EQ(readFile(ApplicationPaths::databaseFile()), garbage);
}

TEST_F(Runner, AReadOnlyDataRootGivesTheFailureScreenAtOnceAndASecondStartRaisesIt) {
    // Held in a variable to keep the root frozen until the test ends.
    const auto readOnly = freezeSchoolDataRoot();
    expectAReadOnlyRootNamedAtOnce(desktop,
                                   {.named = 5s, .patience = 20s, .screenshot = "startup-failure-read-only"});
}

TEST_F(Runner, ClosingHidesToTheTrayFromWhichItIsRestoredAndEnded) {
    desktop.startTray();
    const auto program = desktop.launch({"--unit"});
    desktop.waitForWindow(titles::callScreen);
    // Waits for the window before it closes it. The second use therefore also checks that the
    // click on the tray icon brought the window back.
    const auto closeWindow = [this] {
        desktop.waitForWindow(titles::callScreen);
        desktop.xdotool({"key", "alt+F4"});
        return waitUntil([this] { return !isShown(titles::callScreen); });
    };

    ASSERT_TRUE(closeWindow());
    // The window is gone but the process is not, which tells hiding from ending.
    EXPECT_TRUE(program->isRunning());
    clickTrayIcon("1");
    ASSERT_TRUE(closeWindow());

    clickTrayIcon("3");
    ASSERT_TRUE(waitUntil([this] { return desktop.shows(ui::theme::outline); })) << "no menu";
    desktop.screenshot("tray-menu");
    // In a menu just opened with nothing selected, Up goes round to the last entry, and Return
    // chooses it. The exit that follows shows that this entry ends the program.
    desktop.xdotool({"key", "Up", "Return"});
    EXPECT_EQ(program->waitForExit(), 0);
    EXPECT_FALSE(sessionIsOpen("cagri_ekrani"));
}

TEST_F(Runner, WithoutADisplayItSaysSoAndFails) {
    // All three are removed, since each of them could still lead Qt to a display or a platform
    // plugin.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        desktop.environment.remove(name);
    EXPECT_EQ(desktop.launch()->waitForExit(), 1);
}

} // namespace
} // namespace merovia::test
