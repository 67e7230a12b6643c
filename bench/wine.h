#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace merovia::bench {

/// A Wine installation of the benchmark's own, made and with its server started before anything is timed, and
/// ended with everything that runs in it. A window of Wine's own stays open throughout: Wine ends its desktop
/// process a while after the last window has gone and starts it again with the next, which would otherwise
/// fall into some of the starts that are timed.
class WineInstallation {
public:
    explicit WineInstallation(const QString& programFolder);
    ~WineInstallation();

    WineInstallation(const WineInstallation&) = delete;
    WineInstallation& operator=(const WineInstallation&) = delete;

    /// Ends everything that runs in it and starts its server afresh. For some seconds after a Windows program
    /// has been ended, Wine starts the next one late, so each timed start follows this.
    void restart() const;

    /// For a Windows program: it finds Qt's libraries in `programFolder` wherever it lies itself.
    const QProcessEnvironment& environment() const { return environment_; }

private:
    void run(const QStringList& command) const;

    QTemporaryDir prefix_;
    QProcessEnvironment environment_;
};

/// A folder of this machine as a Windows program under Wine names it.
QString windowsPath(const QString& path);

} // namespace merovia::bench
