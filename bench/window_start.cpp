#include "bench/window_start.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace merovia::bench {
namespace {

/// Whether a visible window with this name is on the display.
bool windowShows(const QString& name) {
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--name", name});
    search.waitForFinished(2000);
    return search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty();
}

/// Milliseconds from the start of `program` to its window, or none when it never showed.
std::optional<double> timeOne(const QString& program, const QStringList& arguments,
                              const QString& windowName) {
    const QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MEROVIA_HOME", home.path());
    environment.remove("QT_QPA_PLATFORM");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    std::optional<double> shownAfter;
    while (timer.elapsed() < 20'000 && process.state() != QProcess::NotRunning) {
        if (windowShows(windowName)) {
            shownAfter = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::msleep(2);
    }
    process.terminate();
    if (!process.waitForFinished(10'000))
        process.kill();
    process.waitForFinished();
    return shownAfter;
}

} // namespace

WindowStart timeWindowStart(const QString& benchProgram) {
    WindowStart start;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return start;
    const QDir folder = QFileInfo(benchProgram).absoluteDir();
    for (int round = 0; round < 5; ++round) {
        if (const auto shown = timeOne(folder.filePath("bench_empty_window"), {}, "Bos pencere"))
            start.emptyWindow.add(Milliseconds(*shown));
        if (const auto shown = timeOne(folder.filePath("tavrin"), {"--unit"}, "Merovia"))
            start.program.add(Milliseconds(*shown));
    }
    return start;
}

} // namespace merovia::bench
