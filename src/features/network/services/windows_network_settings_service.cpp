/*
 * Reads the network configuration through PowerShell and applies changes in an elevated process.
 * Reading takes the detected local address, runs a query and parses its JSON output. A change is
 * written to a temporary script, started with administrator consent and judged by the result file
 * it leaves behind. Failures along either path surface as StateError.
 */
#include "features/network/services/windows_network_settings_service.h"

#include "base/clock.h"
#include "base/errors.h"
#include "base/files.h"
#include "data/application_paths.h"
#include "features/discovery/services/local_network_detector.h"
#include "features/network/services/network_scripts.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>

namespace merovia {
namespace {

/// Without it Windows PowerShell reads a script in the ANSI code page, and garbles a path with Turkish
/// letters.
constexpr const char* byteOrderMark = "\xEF\xBB\xBF";

/// The command's output; none when PowerShell is missing or ends with an error.
std::optional<QByteArray> runPowerShell(const QString& command) {
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start("powershell.exe", {"-NoProfile", "-Command", command});
    // Waits without a time limit, since an elevated run lasts until the user has answered the
    // consent prompt. A PowerShell that could not be started makes the wait return false.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

void runElevated(const QString& change) {
    const auto now = std::chrono::floor<std::chrono::milliseconds>(Clock::now().sinceEpoch());
    // The time in milliseconds gives script and result a common name of their own for each run.
    const QString stem =
        displayPath(ApplicationPaths::networkFolder() + "/network_change_" + QString::number(now.count()));
    const QString scriptPath = stem + ".ps1";
    const QString resultPath = stem + ".json";
    // Set up before the script is written, so both files are also removed when a later step
    // throws.
    const QScopeGuard cleanUp([&] {
        QFile::remove(scriptPath);
        QFile::remove(resultPath);
    });

    writeFileAtomically(scriptPath,
                        byteOrderMark + network_scripts::reportingTo(resultPath, change).toUtf8());
    const bool endedWell = runPowerShell(network_scripts::elevate(scriptPath)).has_value();
    const Json result = tryParseJson(readFileIfPresent(resultPath).value_or("")).value_or(Json());
    // Both the exit code and the reported ok must agree. If consent is declined, no result file
    // exists, the JSON stays null and the general message is used; if the script itself failed,
    // its own error text is thrown.
    if (!endedWell || member(result, "ok") != true) {
        throw StateError(nullIfBlank(textOf(member(result, "error")))
                             .value_or("Yönetici izni verilmedi veya ağ ayarı tamamlanamadı."));
    }
}

} // namespace

WindowsNetworkConfiguration WindowsNetworkSettingsService::current() {
    const OptionalText address = LocalNetworkDetector::ipv4Address();
    if (!address)
        throw StateError("Etkin özel IPv4 okul ağı bulunamadı.");
    const std::optional<QByteArray> output = runPowerShell(network_scripts::readConfiguration(*address));
    if (!output)
        throw StateError("Windows ağ bilgisi okunamadı.");
    // Output that is not JSON becomes a null value, which fromJson refuses because it has no
    // interface index.
    return WindowsNetworkConfiguration::fromJson(tryParseJson(*output).value_or(Json()));
}

void WindowsNetworkSettingsService::makeCurrentAddressStatic(
    const WindowsNetworkConfiguration& configuration) {
    // Checked up front, so the user gets a specific message and no consent prompt for a change
    // that cannot be built.
    if (configuration.gateway.isEmpty())
        throw StateError("Varsayılan ağ geçidi bulunamadı; IP sabitlenmedi.");
    runElevated(network_scripts::makeStatic(configuration));
}

void WindowsNetworkSettingsService::restoreDhcp(qint64 interfaceIndex) {
    runElevated(network_scripts::restoreDhcp(interfaceIndex));
}

} // namespace merovia
