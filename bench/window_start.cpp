#include "bench/window_start.h"

#include "bench/wine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace merovia::bench {
namespace {

/// Whether a visible window with this name is on the display.
bool windowShows(const QString& name) {
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--name", name});
    search.waitForFinished(2000);
    return search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty();
}

/// Milliseconds from the start of `program` to its window, or none when it never showed. `dataRoot` names the
/// new data root as the program is to see it.
std::optional<double> timeOne(const QString& program, const QStringList& arguments, const QString& windowName,
                              QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
                              const std::function<QString(const QString&)>& dataRoot = {}) {
    const QTemporaryDir home;
    environment.insert("MEROVIA_HOME", dataRoot ? dataRoot(home.path()) : home.path());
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

WindowStart timeWindowStartUnderWine(const QString& programFolder, const QString& buildFolder) {
    WindowStart start;
    const QString emptyWindow = buildFolder + "/bench_empty_window.exe";
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !QFileInfo::exists(programFolder + "/tavrin.exe") ||
        !QFileInfo::exists(emptyWindow))
        return start;
    // Qt finds its plug-ins through a qt.conf beside the program, so the empty window gets one that points
    // into the program's folder.
    const QTemporaryDir emptyWindowFolder;
    const QString emptyWindowCopy = emptyWindowFolder.filePath("bench_empty_window.exe");
    QFile::copy(emptyWindow, emptyWindowCopy);
    QFile configuration(emptyWindowFolder.filePath("qt.conf"));
    if (!configuration.open(QIODevice::WriteOnly))
        return start;
    configuration.write("[Paths]\nPrefix = " + windowsPath(programFolder).toUtf8() + "\nPlugins = plugins\n");
    configuration.close();
    const WineInstallation wine(programFolder);
    for (int round = 0; round < 5; ++round) {
        wine.restart();
        if (const auto shown = timeOne("wine", {emptyWindowCopy}, "Bos pencere", wine.environment()))
            start.emptyWindow.add(Milliseconds(*shown));
        wine.restart();
        if (const auto shown = timeOne("wine", {programFolder + "/tavrin.exe", "--unit"}, "Merovia",
                                       wine.environment(), windowsPath))
            start.program.add(Milliseconds(*shown));
    }
    return start;
}

} // namespace merovia::bench
