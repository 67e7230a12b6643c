#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace merovia::bench {

/// A Wine installation of the benchmark's own, made and with its server started before anything is timed, and
/// ended with everything that runs in it.
class WineInstallation {
public:
    explicit WineInstallation(const QString& programFolder);
    ~WineInstallation();

    WineInstallation(const WineInstallation&) = delete;
    WineInstallation& operator=(const WineInstallation&) = delete;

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
