#include "app/entry.h"
#include "os/process.h"
#include "runner/engine_window.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <optional>

namespace merovia {
namespace {

constexpr int windowFailedExitCode = 1;

/// The toolkit's application object. An exception that escapes an event handler is reported, and the program
/// goes on.
class Engine : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            static const QLoggingCategory escaped("ASYNC");
            qCCritical(escaped, "%s", error.what());
            return true;
        }
    }
};

int run(const QStringList& arguments) {
    const LaunchOptions options = LaunchOptions::fromArguments(arguments);
    std::optional<EngineWindow> window;
    const auto claim = os::InstanceClaim::claim({options.mutexName, options.windowTitle, options.isKiosk},
                                                [&window] { window->restoreFromTray(); });
    if (!claim)
        return 0;

    std::optional<os::KeepAwake> keepAwake;
    if (options.isKiosk)
        keepAwake.emplace();

    window.emplace(options);
    std::unique_ptr<QWidget> rootView = createRootView(arguments, window->channel());
    if (!rootView)
        return 0;
    window->embedContent(std::move(rootView));
    window->reveal();

    os::onTerminationRequest(&*window, [&window] {
        window->exitCompletely();
        window->tearDown();
    });
    QApplication::exec();

    // The application shuts down while this process still holds the claim.
    window.reset();
    return 0;
}

} // namespace
} // namespace merovia

int main(int argc, char** argv) {
    using namespace merovia;

    const os::ProcessScope processScope;
    if (const QString problem = os::displayProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(problem));
        return windowFailedExitCode;
    }
    const QStringList arguments = os::readLaunchArguments(argc, argv);
    Engine engine(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        return run(arguments);
    } catch (const std::exception& error) {
        qCritical("%s", error.what());
        return windowFailedExitCode;
    }
}
