#include "core/platform/uri_launcher.h"

#include "base/errors.h"
#include "base/files.h"

#include <QProcess>

namespace merovia {

void WindowsUriLauncher::open(const QString& uri, os::System system) {
    if (!uri.startsWith("https:", Qt::CaseInsensitive) && !uri.startsWith("mailto:", Qt::CaseInsensitive))
        throw ArgumentError("Desteklenmeyen bağlantı türü.");
    const bool started = system == os::System::Windows
                             ? QProcess::startDetached("rundll32.exe", argumentsFor(uri))
                             : QProcess::startDetached("xdg-open", {uri});
    if (!started)
        throw StateError("Gönderim penceresi açılamadı.");
}

void WindowsUriLauncher::openFolder(const QString& path, os::System system) {
    if (!QProcess::startDetached(system == os::System::Windows ? "explorer.exe" : "xdg-open",
                                 {displayPath(path)}))
        throw StateError("Klasör açılamadı: " + displayPath(path));
}

QStringList WindowsUriLauncher::argumentsFor(const QString& uri) {
    return {"url.dll,FileProtocolHandler", uri};
}

} // namespace merovia
