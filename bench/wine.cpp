#include "bench/wine.h"

#include <QProcess>

namespace merovia::bench {

WineInstallation::WineInstallation(const QString& programFolder)
    : environment_(QProcessEnvironment::systemEnvironment()) {
    environment_.insert("WINEPREFIX", prefix_.path());
    environment_.insert("WINEDEBUG", "-all");
    environment_.insert("WINEDLLOVERRIDES", "mscoree,mshtml,winemenubuilder.exe=");
    environment_.insert("WINEPATH", windowsPath(programFolder));
    environment_.remove("QT_QPA_PLATFORM");
    run({"wineboot", "--init"});
    run({"wineserver", "--persistent"});
}

// Waits for the killed processes to end: a Windows call screen still dying holds the ports that the next
// measure's Linux program binds.
WineInstallation::~WineInstallation() {
    run({"wineserver", "--kill"});
    run({"wineserver", "--wait"});
}

void WineInstallation::restart() const {
    run({"wineserver", "--kill"});
    run({"wineserver", "--wait"});
    run({"wineserver", "--persistent"});
}

void WineInstallation::run(const QStringList& command) const {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(command.first(), command.mid(1));
    process.waitForFinished(120'000);
}

QString windowsPath(const QString& path) {
    return "Z:" + path;
}

} // namespace merovia::bench
