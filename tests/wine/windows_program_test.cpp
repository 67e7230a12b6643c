#include "base/files.h"
#include "core/settings/system_settings.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "features/students/domain/student_special_colors.h"
#include "support/locations.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "support/server_test.h"
#include "support/small_disk.h"
#include "support/test.h"
#include "ui/theme.h"

#include <QDirIterator>

namespace merovia::test {
namespace {

/// The portable folder that scripts/build-windows gathers.
QString windowsFolder() {
    return sourceFolder() + "/build-windows/Merovia";
}

/// The Windows program, started under Wine on the test's desktop, with the test's data root. All tests of
/// this program share one Wine installation, which takes seconds to make; a test ends every Windows process
/// in it.
class WindowsProgram : public SchoolTest {
protected:
    static void SetUpTestSuite() {
        winePrefix = new QTemporaryDir;
        outputOf({"wineboot", "--init"}, wineEnvironment(QProcessEnvironment::systemEnvironment()));
        outputOf({"wineserver", "--wait"}, wineEnvironment(QProcessEnvironment::systemEnvironment()));
    }

    static void TearDownTestSuite() {
        delete winePrefix;
        winePrefix = nullptr;
    }

    static QProcessEnvironment wineEnvironment(QProcessEnvironment environment) {
        environment.insert("WINEPREFIX", winePrefix->path());
        environment.insert("WINEDEBUG", "-all");
        // No prompts to install .NET or a browser engine, and no menu entries on the Linux desktop.
        environment.insert("WINEDLLOVERRIDES", "mscoree,mshtml,winemenubuilder.exe=");
        environment.remove("QT_QPA_PLATFORM");
        return environment;
    }

    void SetUp() override {
        if (!QFile::exists(windowsFolder() + "/tavrin.exe"))
            GTEST_SKIP() << "the Windows program is not built; scripts/build-windows builds it";
        desktop.environment = wineEnvironment(desktop.environment);
        desktop.program = QStringList{"wine", windowsFolder() + "/tavrin.exe"};
        useDataRoot(path("school"));
        DatabaseService::instance().close();
    }

    void TearDown() override { endWindowsProcesses(); }

    /// The program as Windows names the folder: the drive Wine gives the Linux file system.
    void useDataRoot(const QString& folder) { desktop.environment.insert("MEROVIA_HOME", "Z:" + folder); }

    void endWindowsProcesses() const {
        desktop.run({"wineserver", "--kill"});
        desktop.run({"wineserver", "--wait"});
    }

    bool isShown(const QString& title) const { return !desktop.findWindow(title).isEmpty(); }

    /// Waits until the window with that title takes the keys: it shows `ready` (what its screen paints once
    /// it is built), the window manager calls it active and the X server's keyboard focus lies in it, twice
    /// in a row. Wine maps a window before its first frame and may hand the focus around while a program
    /// starts, so a shown window is not yet one that gets what is typed. Answers the window.
    QString waitForKeys(const QString& title, const QColor& ready) const {
        QString window;
        int steadyLooks = 0;
        const bool takesKeys = waitUntil(
            [&] {
                const QString found = desktop.findWindow(title);
                const bool active =
                    !found.isEmpty() && desktop.xdotool({"getactivewindow"}).trimmed() == found;
                const bool focused = active && desktop.xdotool({"getwindowfocus"}).trimmed() == found;
                if (!focused && !found.isEmpty())
                    desktop.xdotool({"windowactivate", found});
                steadyLooks = focused && found == window && desktop.shows(ready) ? steadyLooks + 1 : 0;
                window = found;
                return steadyLooks >= 2;
            },
            60s);
        EXPECT_TRUE(takesKeys) << title.toStdString() << " never took the keyboard";
        return window;
    }

    /// Types into the focused window, as a reader or a keyboard does, and ends with Enter. Wine takes the
    /// keys from the X server's keyboard, not ones sent to a window, so call waitForKeys first.
    void type(const QString& text) const {
        desktop.xdotool({"type", "--delay", "40", text});
        desktop.xdotool({"key", "Return"});
    }

    /// The sealed files of the secret store that every account of the computer shares, beside the database,
    /// by name.
    QMap<QString, QByteArray> sealedSecrets() const {
        QMap<QString, QByteArray> secrets;
        QDirIterator files(path("school") + "/data/secrets", {"*.secret"}, QDir::Files);
        while (files.hasNext()) {
            const QString file = files.next();
            secrets.insert(QFileInfo(file).fileName(), readFile(file));
        }
        return secrets;
    }

    Desktop desktop;
    static inline QTemporaryDir* winePrefix = nullptr;
};

TEST_F(WindowsProgram, EachModeOpensItsWindowOnANewDataRoot) {
    struct Mode {
        QStringList flags;
        const char* title;
        const char* folder;
        bool keepsTheDatabase;
        bool isKiosk;
    };
    const Mode modes[] = {
        {{}, titles::management, "yonetim", true, false},
        {{"--unit"}, titles::callScreen, "cagri_ekrani", true, true},
        {{"--terminal"}, titles::pinTerminal, "sifre_terminali", true, true},
        {{"--teacher"}, titles::teacherModule, "ogretmen_modulu", false, false},
        {{"--remote-admin"}, titles::management, "uzak_yonetim", false, false},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.folder);
        const QString root = path(mode.folder);
        useDataRoot(root);
        const auto program = desktop.launch(mode.flags);
        const QString state =
            desktop.run({"xprop", "-id", desktop.waitForWindow(mode.title), "_NET_WM_STATE"});
        EXPECT_EQ(state.contains("ABOVE") && state.contains("MAXIMIZED"), mode.isKiosk) << state;
        EXPECT_EQ(desktop.windowCount(mode.title), 1);
        const QString database = root + "/data/database/merovia.db";
        if (mode.keepsTheDatabase) {
            EXPECT_TRUE(waitUntil([&database] { return QFile::exists(database); }));
        }
        EXPECT_TRUE(program->isRunning());
        endWindowsProcesses();
        EXPECT_EQ(QFile::exists(database), mode.keepsTheDatabase);
    }
}

TEST_F(WindowsProgram, TheCallScreenServesItsAddressAndCallsTheCardTypedAtIt) {
    // Every letter of Turkish that Latin-1 lacks, so that the screenshot shows whether the font has them.
    const Student pupil = addStudent({.firstName = "Gülşen Işıl",
                                      .lastName = "İnce Gökçeoğlu",
                                      .schoolNo = "2417",
                                      .cardUid = "5A7B9C1D",
                                      .specialStatusColor = "RED",
                                      .specialStatusNote = "Astım ilacı çantasında"});
    DatabaseService::instance().close();

    const auto program = desktop.launch({"--unit"});
    desktop.waitForWindow(titles::callScreen);
    ASSERT_TRUE(waitUntil([this] { return desktop.shows(ui::theme::success); }, 60s)) << "no ready chip";
    const ApiAnswer health = Caller().get("/api/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(member(health.json(), "status"), "ok") << health.bytes.toStdString();

    EXPECT_FALSE(desktop.shows(StudentStatusStyle::color("RED")));
    waitForKeys(titles::callScreen, ui::theme::success);
    type("5A7B9C1D");
    ASSERT_TRUE(waitUntil([this] { return desktop.shows(StudentStatusStyle::color("RED")); }))
        << "the pupil is not shown";
    desktop.screenshot("windows-call-screen");
    // Wine's PowerShell runs nothing and ends well; the call went on without it, and the desk can tell.
    EXPECT_TRUE(
        waitUntil([] { return errorLog().contains("Windows ses motoru konuşma betiğini çalıştırmadı."); }));
    endWindowsProcesses();

    EXPECT_EQ(
        count(QString("calls WHERE student_id = %1 AND card_uid = '5A7B9C1D'").arg(pupil.id).toStdString()),
        1);
    EXPECT_EQ(count("call_events WHERE details LIKE 'Gülşen Işıl İnce Gökçeoğlu%KART.'"), 1);
}

TEST_F(WindowsProgram, TheCallScreenStartedBeforeItsAddressCameServesOnceItComes) {
    auto noAddress = std::make_optional<OwnAddress>();
    const auto program = desktop.launch({"--unit"});
    desktop.waitForWindow(titles::callScreen);
    ASSERT_TRUE(waitUntil([] { return errorLog().contains("Etkin özel IPv4 okul ağı bulunamadı."); }, 60s));
    EXPECT_TRUE(waitUntil([this] { return desktop.shows(ui::theme::warning); }));

    noAddress.reset();
    EXPECT_TRUE(
        waitUntil([] { return messageOf([] { Caller().get("/api/health"); }) == "(nothing was thrown)"; }));
}

TEST_F(WindowsProgram, TheManagementModeSignsInAndSaysWhyItCannotReadTheNetwork) {
    addUser(AppRoles::director, "mudur");
    DatabaseService::instance().close();

    const auto program = desktop.launch();
    desktop.waitForWindow(titles::management);
    ASSERT_TRUE(waitUntil([this] { return desktop.shows(ui::theme::primary); }, 60s)) << "no sign-in form";
    waitForKeys(titles::management, ui::theme::primary);
    // The form fills in the only account's name by itself, then moves on to the password: a click there
    // leaves no key to arrive before that.
    desktop.xdotool({"mousemove", "640", "392", "click", "1"});
    type(accountPassword);
    const bool opened = waitUntil([this] { return desktop.shows(ui::theme::page); });
    desktop.screenshot("windows-management-centre");
    ASSERT_TRUE(opened) << "the centre did not open" << errorLog();

    // The network settings read the adapter through PowerShell, which under Wine runs nothing and ends well:
    // the screen says that Windows answered nothing usable, and the error log keeps it. The menu unfolds
    // "Ayarlar" first, so its "Sunucu IP Ayarı" is clicked until it is there.
    desktop.xdotool({"mousemove", "120", "413", "click", "1"});
    EXPECT_TRUE(waitUntil([this] {
        desktop.xdotool({"mousemove", "116", "620", "click", "1"});
        return errorLog().contains("Windows ağ bilgisi geçersiz döndü.");
    })) << errorLog();
    EXPECT_TRUE(desktop.shows(ui::theme::failedPage));
    desktop.screenshot("windows-network-settings");
    endWindowsProcesses();
    EXPECT_THAT(auditTrail(), testing::Contains(Holds("mudur")));
}

TEST_F(WindowsProgram, ASecondStartRaisesTheFirstAndLeaves) {
    const auto first = desktop.launch({"--unit"});
    const QString window = desktop.waitForWindow(titles::callScreen);
    desktop.xdotool({"windowminimize", window});
    ASSERT_TRUE(waitUntil([this] { return !isShown(titles::callScreen); }));

    EXPECT_EQ(desktop.launch({"--unit"})->waitForExit(), 0);
    EXPECT_TRUE(waitUntil([this] { return isShown(titles::callScreen); }));
    EXPECT_TRUE(waitUntil([&] { return desktop.xdotool({"getactivewindow"}).trimmed() == window; }))
        << "the window came back without the keyboard";
    EXPECT_EQ(desktop.windowCount(titles::callScreen), 1);
    EXPECT_TRUE(first->isRunning());
}

TEST_F(WindowsProgram, TheCallScreenHidesToTheTrayFromWhichItComesBackAndEndsOnlyWhenAsked) {
    desktop.startTray();
    const auto program = desktop.launch({"--unit"});
    desktop.waitForWindow(titles::callScreen);
    // Wine docks the icons of Windows programs in the tray as windows of its own desktop process.
    ASSERT_TRUE(waitUntil([this] {
        return desktop.run({"xwininfo", "-tree", "-name", "panel"}).contains("explorer.exe");
    })) << "no icon in the tray";
    waitForKeys(titles::callScreen, ui::theme::success);
    desktop.xdotool({"key", "alt+F4"});
    ASSERT_TRUE(waitUntil([this] { return !isShown(titles::callScreen); }));
    EXPECT_TRUE(program->isRunning());

    const QPoint icon = desktop.geometry(desktop.findWindow("panel")).center();
    desktop.xdotool({"mousemove", QString::number(icon.x()), QString::number(icon.y()), "click", "1"});
    EXPECT_TRUE(waitUntil([this] { return isShown(titles::callScreen); }));
    desktop.screenshot("windows-tray");

    // The title bar's two buttons ask the runner through the window-controls channel: "Tepsiye Al" hides the
    // window, and "Tamamen Kapat", once confirmed, ends the program.
    desktop.xdotool({"mousemove", "1201", "57", "click", "1"});
    ASSERT_TRUE(waitUntil([this] { return !isShown(titles::callScreen); })) << "not hidden by its button";
    desktop.xdotool({"mousemove", QString::number(icon.x()), QString::number(icon.y()), "click", "1"});
    ASSERT_TRUE(waitUntil([this] { return isShown(titles::callScreen); }));
    desktop.xdotool({"mousemove", "1241", "57", "click", "1"});
    EXPECT_TRUE(waitUntil([&] {
        desktop.xdotool({"mousemove", "784", "409", "click", "1"});
        return !program->isRunning();
    })) << "still running after Tamamen Kapat";
    EXPECT_EQ(program->waitForExit(), 0);
}

TEST_F(WindowsProgram, ASecretSealedForTheMachineReadsBackAfterARestart) {
    constexpr const char* pepperIdKey = "student_pin_pepper_recovery_pepper_id";
    QString pepperId;
    QMap<QString, QByteArray> secrets;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        const auto program = desktop.launch({"--terminal"});
        // A typed PIN is looked up with the pepper from the secret store; the first lookup makes it.
        desktop.waitForWindow(titles::pinTerminal);
        waitForKeys(titles::pinTerminal, ui::theme::success);
        type("1470");
        ASSERT_TRUE(waitUntil([this] { return !sealedSecrets().isEmpty(); }));
        endWindowsProcesses();

        const OptionalText stored = SystemSettings::read(pepperIdKey);
        DatabaseService::instance().close();
        ASSERT_TRUE(stored.has_value());
        if (start == 0) {
            pepperId = *stored;
            secrets = sealedSecrets();
        }
        EXPECT_EQ(*stored, pepperId) << "the pepper was made again";
        EXPECT_EQ(sealedSecrets(), secrets);
    }
}

TEST_F(WindowsProgram, TheDataRootItMakesIsOpenedToTheComputersUsersOrTheLogSaysWhy) {
    const QString root = path("yeni_okul");
    useDataRoot(root);
    const auto program = desktop.launch({"--unit"});
    desktop.waitForWindow(titles::callScreen);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(root + "/data/database/merovia.db"); }));

    // Wine keeps no access lists on files: it answers one made from the Unix rights and drops what it is
    // given. So here the program's own reading back finds the Users entry missing, and the log says so
    // under its own category, naming the folder; on Windows the same reading back finds it.
    const auto logOfRoot = [&root] {
        QString log;
        QDirIterator files(root + "/data/logs", {"uygulama_*.log"}, QDir::Files);
        while (files.hasNext())
            log += QString::fromUtf8(readFile(files.next()));
        return log;
    };
    EXPECT_TRUE(waitUntil([&] { return logOfRoot().contains("VERI_KOKU_IZINLERI"); }))
        << logOfRoot().toStdString();
    EXPECT_THAT(logOfRoot(),
                testing::AllOf(Holds("Windows klasöre verilen izinleri saklamadı"), Holds("yeni_okul")));
    EXPECT_TRUE(program->isRunning());
}

TEST_F(WindowsProgram, AReadOnlyDataRootGivesTheFailureScreenAtOnceAndASecondStartRaisesIt) {
    const auto readOnly = freezeSchoolDataRoot();
    // Wine itself takes a second or two to start a program.
    expectAReadOnlyRootNamedAtOnce(
        desktop, {.named = 10s, .patience = 60s, .screenshot = "windows-startup-failure-read-only"});
}

} // namespace
} // namespace merovia::test
