#pragma once

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace merovia::test {

/// A child process that never outlives the test, even one that crashes.
class Child : public QProcess {
public:
    Child(const QStringList& command,
          const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~Child() override;

    /// Waits for the end and answers the exit code; -1 for a crash or a process that goes on.
    int waitForExit();

    bool isRunning() { return !waitForFinished(0) && state() == Running; }
};

/// Runs a command to its end and answers its output.
QString outputOf(const QStringList& command,
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

/// Runs `work` in that many forked processes, released at the same moment; true when none of them threw. Call
/// it while this process has no database open and no background work.
[[nodiscard]] bool runInProcesses(int count, const std::function<void(int index)>& work);

/// Gives this PC another address in place of its own, 192.168.77.10, or none at all, for as long as it lives.
class OwnAddress {
public:
    explicit OwnAddress(const QString& replacement = {});
    ~OwnAddress();

    OwnAddress(const OwnAddress&) = delete;
    OwnAddress& operator=(const OwnAddress&) = delete;

private:
    QString replacement_;
};

/// A second PC, 192.168.77.20, at the other end of this test's network cable.
class SecondPc {
public:
    SecondPc();

    /// The command as it must be written to run there.
    QStringList command(const QStringList& command) const;

    void setCablePlugged(bool plugged) const;

private:
    Child keeper_;
};

/// The program's window titles, by which the tests find its windows as a second start does.
namespace titles {
constexpr const char* management = "Merovia - Yonetim";
constexpr const char* callScreen = "Merovia - Cagri Ekrani";
constexpr const char* pinTerminal = "Merovia - Sifre Terminali";
constexpr const char* teacherModule = "Merovia - Ogretmen Modulu";
} // namespace titles

/// A virtual 1280×720 desktop with a window manager, on which the real program runs and is driven from
/// outside. What it starts uses the test's own installation unless the environment is changed.
class Desktop {
public:
    explicit Desktop(const SecondPc* pc = nullptr);

    QProcessEnvironment environment;

    /// The command that starts the program; launch() adds the flags.
    QStringList program;

    /// Starts the program and does not wait for its window.
    std::unique_ptr<Child> launch(const QStringList& flags = {}) const;

    /// Starts a notification area in the bottom right corner.
    void startTray();

    /// The id of the visible window with that title, or an empty text.
    QString findWindow(const QString& title) const;

    /// The number of the program's windows with that title, hidden ones too.
    int windowCount(const QString& title) const;

    /// Waits for such a window, gives it the keyboard and answers its id.
    QString waitForWindow(const QString& title) const;

    QRect geometry(const QString& window) const;

    /// Runs xdotool, which types, clicks and asks about windows.
    QString xdotool(const QStringList& arguments) const;

    /// Runs any other program on this desktop.
    QString run(const QStringList& command) const;

    /// Whether any pixel of the screen has exactly this colour.
    bool shows(const QColor& color) const;

    /// What the screen shows now.
    QImage grab() const;

    /// Saves the screen as `name`.png when MEROVIA_SCREENSHOTS names a folder.
    void screenshot(const QString& name) const;

private:
    QStringList onThisPc(const QStringList& command) const;

    const SecondPc* pc_;
    QTemporaryDir runtimeFolder_;
    std::unique_ptr<Child> server_;
    std::unique_ptr<Child> windowManager_;
    std::unique_ptr<Child> tray_;
};

/// What a start over a data root that cannot be written is allowed.
struct ReadOnlyStart {
    std::chrono::milliseconds named;    ///< until the failure screen names the folder
    std::chrono::milliseconds patience; ///< the longest wait for any one step
    QString screenshot;
};

/// Starts the call screen over a data root made read-only (freezeSchoolDataRoot) and checks that its failure
/// screen comes at once, and that a second start raises that window and leaves.
void expectAReadOnlyRootNamedAtOnce(const Desktop& desktop, const ReadOnlyStart& start);

} // namespace merovia::test
