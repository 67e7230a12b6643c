/*
 * Runs other programs and forked copies of the test, and builds a second PC from a network
 * namespace and a desktop from Xvfb and openbox. Child ties a program's life to an object, and
 * outputOf runs one to its end and returns what it printed. SecondPc::command wraps a command so
 * that it runs in the other network, and Desktop passes its commands through onThisPc, so the same
 * code serves either PC. A required wait that runs out ends in a StateError.
 */
#include "support/processes.h"

#include "base/files.h"
#include "support/locations.h"
#include "support/test.h"
#include "ui/theme.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace merovia::test {
namespace {

constexpr int patienceMilliseconds = 60'000;

void require(bool condition, const QString& what) {
    if (!condition)
        throw StateError("Gave up waiting for " + what);
}

} // namespace

Child::Child(const QStringList& command, const QProcessEnvironment& environment) {
    setProcessEnvironment(environment);
    // Errors go straight to the test's own error output, so what outputOf reads is standard output
    // alone.
    setProcessChannelMode(ForwardedErrorChannel);
    // Runs in the child before the program starts, and the setting survives the exec. The kernel
    // then kills the program when the thread that started it ends, even if the test crashes and no
    // destructor runs.
    setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    start(command.front(), command.mid(1));
    require(waitForStarted(patienceMilliseconds), command.front());
}

Child::~Child() {
    kill();
    waitForFinished();
}

int Child::waitForExit() {
    // waitForFinished returns false for a process that has already ended, so the state is asked
    // first. A timeout or a crash gives -1.
    const bool ended = state() == NotRunning || waitForFinished(patienceMilliseconds);
    return ended && exitStatus() == NormalExit ? exitCode() : -1;
}

QString outputOf(const QStringList& command, const QProcessEnvironment& environment) {
    Child child(command, environment);
    // The exit code is not looked at: a command that fails gives whatever it had printed, perhaps
    // nothing.
    child.waitForExit();
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

bool runInProcesses(int count, const std::function<void(int)>& work) {
    // The children block on reading this pipe, and closing its last write end releases them
    // together.
    int gate[2];
    require(pipe(gate) == 0, "a pipe");
    std::vector<pid_t> children;
    for (int index = 0; index < count; ++index) {
        children.push_back(fork());
        if (children.back() != 0)
            continue;
        // A child that kept its copy of the write end would hold the gate shut, because a read
        // reports the end of a pipe after every write end is closed.
        close(gate[1]);
        char unused = 0;
        try {
            require(read(gate[0], &unused, 1) == 0, "the gate to open");
            work(index);
            // Leaves without running the destructors and exit handlers that were copied from the
            // parent.
            _exit(0);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "process %d: %s\n", index, error.what());
            _exit(1);
        }
    }
    close(gate[0]);
    close(gate[1]);
    const auto failed = [](pid_t child) {
        int status = 0;
        // The status is 0 just for a normal exit with code 0, so a signal counts as a failure too.
        return waitpid(child, &status, 0) != child || status != 0;
    };
    // count_if goes through all the children, so each is waited for even after one has failed.
    return std::ranges::count_if(children, failed) == 0;
}

namespace {
constexpr const char* ownAddress = "192.168.77.10";
}

OwnAddress::OwnAddress(const QString& replacement) : replacement_(replacement) {
    outputOf({"ip", "addr", "del", QString(ownAddress) + "/24", "dev", "lan0"});
    // An empty replacement leaves the PC without this address, as if it had none. "brd +" derives
    // the broadcast address from the prefix.
    if (!replacement_.isEmpty())
        outputOf({"ip", "addr", "add", replacement_ + "/24", "brd", "+", "dev", "lan0"});
}

OwnAddress::~OwnAddress() {
    if (!replacement_.isEmpty())
        outputOf({"ip", "addr", "del", replacement_ + "/24", "dev", "lan0"});
    outputOf({"ip", "addr", "add", QString(ownAddress) + "/24", "brd", "+", "dev", "lan0"});
}

// A network namespace lives as long as a process is in it, so the sleep keeps it. unshare and exec
// keep the process id, so processId() names the holder, and "ready" is printed once the namespace
// exists.
SecondPc::SecondPc() : keeper_({"unshare", "--net", "sh", "-c", "echo ready; exec sleep 3600"}) {
    require(keeper_.waitForReadyRead(patienceMilliseconds), "the second network");
    // When the network of an earlier second PC ended it took the cable with it: lay a new one.
    outputOf({"sh", "-c",
              "ip link show lan0 >/dev/null 2>&1 || { ip link add name lan0 type veth peer name lan1; "
              "ip addr add 192.168.77.10/24 brd + dev lan0; ip link set lan0 up; }"});
    outputOf({"ip", "link", "set", "lan1", "netns", QString::number(keeper_.processId())});
    // The address is given after the move, because an interface loses its addresses when it
    // changes its namespace.
    outputOf(command({"sh", "-c", "ip link set lo up; ip addr add 192.168.77.20/24 brd + dev lan1"}));
    setCablePlugged(true);
}

QStringList SecondPc::command(const QStringList& command) const {
    return QStringList{"nsenter", "--net", "--target", QString::number(keeper_.processId())} + command;
}

void SecondPc::setCablePlugged(bool plugged) const {
    // With one end of a veth pair down the other loses its carrier, so lan0 sees an unplugged
    // cable as well.
    outputOf(command({"ip", "link", "set", "lan1", plugged ? "up" : "down"}));
}

Desktop::Desktop(const SecondPc* pc)
    : environment(QProcessEnvironment::systemEnvironment()), program{buildFolder() + "/tavrin"}, pc_(pc) {
    // Its only socket is the abstract one, which belongs to this network: tests side by side never meet. But
    // it compiles its keymap into a file named after the display, in a folder that all networks share, so two
    // servers of one number starting together spoil each other's keyboard. A process id is unique while it
    // runs.
    static int desktopsOfThisProcess = 0;
    // Each process has eight numbers: process 1000 uses 8000 to 8007, its ninth desktop starts at
    // 8000 again, and process 1001 begins at 8008.
    const QString display = ':' + QString::number(getpid() * 8 + desktopsOfThisProcess++ % 8);
    server_ = std::make_unique<Child>(onThisPc({"Xvfb", display, "-displayfd", "1", "-screen", "0",
                                                "1280x720x24", "-nolisten", "unix", "-noreset"}));
    // Xvfb writes its display number when it is ready for clients, so this output is both the
    // signal and the value read next.
    require(server_->waitForReadyRead(patienceMilliseconds), "Xvfb");
    environment.insert("DISPLAY", ':' + server_->readAll().trimmed());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder_.path());
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");

    windowManager_ = std::make_unique<Child>(
        onThisPc({"sh", "-c", "exec openbox --startup 'echo ready' 2>/dev/null"}), environment);
    require(windowManager_->waitForReadyRead(patienceMilliseconds), "openbox");
}

std::unique_ptr<Child> Desktop::launch(const QStringList& flags) const {
    // The caller owns the program: dropping the pointer kills it.
    return std::make_unique<Child>(onThisPc(program + flags), environment);
}

void Desktop::startTray() {
    const QString tray =
        "exec trayer --edge bottom --align right --widthtype pixel --width 32 --height 32 2>/dev/null";
    tray_ = std::make_unique<Child>(onThisPc({"sh", "-c", tray}), environment);
    require(waitUntil([this] { return !findWindow("panel").isEmpty(); }), "the tray");
}

QString Desktop::findWindow(const QString& title) const {
    // xdotool takes the name as a regular expression, and the anchors keep a longer title from
    // matching. If several windows match, the first is returned.
    return xdotool({"search", "--onlyvisible", "--name", '^' + title + '$'}).section('\n', 0, 0);
}

int Desktop::windowCount(const QString& title) const {
    // Without --onlyvisible minimised windows count as well.
    const QString windows = xdotool({"search", "--name", '^' + title + '$'}).trimmed();
    // Splitting an empty string gives one empty part, which would count as a window.
    return windows.isEmpty() ? 0 : int(windows.split('\n').size());
}

QString Desktop::waitForWindow(const QString& title) const {
    QString window;
    require(waitUntil([&] { return !(window = findWindow(title)).isEmpty(); }, 60s), title);
    xdotool({"windowactivate", "--sync", window});
    return window;
}

QRect Desktop::geometry(const QString& window) const {
    const QString facts = run({"xwininfo", "-id", window});
    const auto number = [&facts](const QString& name) {
        // Takes the rest of the line after the name: "Width: 1280" gives 1280. A line that is not
        // there gives 0.
        return facts.section(name + ':', 1).section('\n', 0, 0).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height")};
}

QString Desktop::xdotool(const QStringList& arguments) const {
    return run(QStringList{"xdotool"} + arguments);
}

QString Desktop::run(const QStringList& command) const {
    return outputOf(onThisPc(command), environment);
}

bool Desktop::shows(const QColor& color) const {
    const QString histogram =
        "import -silent -window root -depth 8 miff:- | convert - -format %c histogram:info:-";
    // The histogram writes colours in upper case, unlike QColor::name(). One pixel of the colour
    // anywhere on the screen is enough.
    return run({"sh", "-c", histogram}).contains(color.name().toUpper());
}

QImage Desktop::grab() const {
    const QString file = runtimeFolder_.filePath("screen.png");
    run({"import", "-silent", "-window", "root", file});
    return QImage(file);
}

void Desktop::screenshot(const QString& name) const {
    if (const QString folder = qEnvironmentVariable("MEROVIA_SCREENSHOTS"); !folder.isEmpty())
        run({"import", "-window", "root", ensureFolder(folder) + '/' + name + ".png"});
}

QStringList Desktop::onThisPc(const QStringList& command) const {
    return pc_ ? pc_->command(command) : command;
}

void expectAReadOnlyRootNamedAtOnce(const Desktop& desktop, const ReadOnlyStart& start) {
    const auto isShown = [&desktop] { return !desktop.findWindow(titles::callScreen).isEmpty(); };
    QElapsedTimer clock;
    // Started before the launch, so the time covers the whole start up to the failure screen.
    clock.start();
    const auto program = desktop.launch({"--unit"});
    const QString window = desktop.waitForWindow(titles::callScreen);
    ASSERT_TRUE(waitUntil([&desktop] { return desktop.shows(ui::theme::danger); }, start.patience))
        << "no failure screen";
    EXPECT_LT(clock.elapsed(), start.named.count()) << "the start waited before it named the folder";
    desktop.screenshot(start.screenshot);

    // With the window out of sight, its return can be put down to the second start.
    desktop.xdotool({"windowminimize", window});
    ASSERT_TRUE(waitUntil([&] { return !isShown(); }, start.patience));
    // The second start has to end by itself with 0 and leave the first program running with its
    // single window.
    EXPECT_EQ(desktop.launch({"--unit"})->waitForExit(), 0);
    EXPECT_TRUE(waitUntil(isShown, start.patience)) << "the second start left silently";
    EXPECT_EQ(desktop.windowCount(titles::callScreen), 1);
    EXPECT_TRUE(program->isRunning());
}

} // namespace merovia::test
