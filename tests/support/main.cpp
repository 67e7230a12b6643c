#include "support/locations.h"
#include "support/test.h"
#include "ui/theme.h"

#include <QApplication>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

namespace {

/// Starts this program again inside a network of its own, so that no test can reach a real one however it is
/// run.
void isolateNetwork(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("MEROVIA_ISOLATED"))
        return;
    QByteArray script = (merovia::test::sourceFolder() + "/scripts/isolated").toUtf8();
    std::vector<char*> command = {script.data()};
    command.insert(command.end(), argv, argv + argc + 1);
    execv(command.front(), command.data());
    qFatal("could not start scripts/isolated");
}

QtMessageHandler consoleHandler = nullptr;

void failOnCritical(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg)
        ADD_FAILURE() << message.toStdString();
    else if (!message.contains("This plugin does not support"))
        consoleHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    isolateNetwork(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    qputenv("TZ", "Europe/Istanbul");
    // A test that starts this program again to see it under the system's own language asks for it as it is,
    // and for no theme before its first window, as the program itself starts.
    const bool keepsSystemLanguage = qEnvironmentVariableIsSet("MEROVIA_SYSTEM_LANGUAGE");
    if (!keepsSystemLanguage)
        qputenv("LC_ALL", "C.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir runtimeFolder;
    qputenv("XDG_RUNTIME_DIR", runtimeFolder.path().toUtf8());

    testing::InitGoogleMock(&argc, argv);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    consoleHandler = qInstallMessageHandler(failOnCritical);
    if (!keepsSystemLanguage)
        merovia::ui::AppTheme::apply();
    return RUN_ALL_TESTS();
}
