/*
 * Gives the start, the running and the end of the process their Windows form, mostly through the
 * win32 layer. ProcessScope and KeepAwake bind a setting to an object's lifetime: the constructor
 * makes it and the destructor takes it back. The first process to make the named mutex wins the
 * claim; a later one raises the first one's window and gets null.
 */
#include "os/process.h"

#include "os/windows/win32/named_mutex.h"
#include "os/windows/win32/process_setup.h"
#include "os/windows/win32/win32_window.h"

#include <QGuiApplication>

namespace merovia::os {
namespace {

class MutexClaim : public InstanceClaim {
public:
    explicit MutexClaim(const QString& name) : mutex(name.toStdWString()) {}

    win32::NamedMutex mutex;
};

} // namespace

ProcessScope::ProcessScope() {
    win32::attachConsole();
    win32::initializeCom();
}

// COM is set up per thread, so the scope must end on the thread that began it.
ProcessScope::~ProcessScope() {
    win32::uninitializeCom();
}

// The narrow argv would come in the ANSI code page, so the arguments are read from the wide
// command line instead.
QStringList readLaunchArguments(int, char**) {
    QStringList arguments;
    for (const std::string& argument : win32::readLaunchArguments())
        arguments << QString::fromStdString(argument);
    return arguments;
}

QString displayProblem() {
    return {};
}

void onTerminationRequest(QObject* owner, std::function<void()> end) {
    // At sign-out Qt emits this from WM_ENDSESSION, after which Windows may end the process at any moment.
    QObject::connect(qGuiApp, &QCoreApplication::aboutToQuit, owner, std::move(end));
}

KeepAwake::KeepAwake() {
    win32::keepSystemAwake(true);
}

// The request belongs to the calling thread too, so the object must die on the thread that made
// it.
KeepAwake::~KeepAwake() {
    win32::keepSystemAwake(false);
}

std::unique_ptr<InstanceClaim> InstanceClaim::claim(const Identity& identity, std::function<void()>) {
    auto claim = std::make_unique<MutexClaim>(identity.name);
    if (!claim->mutex.alreadyExisted())
        return claim;
    // The mutex object made here closes only its own handle on return; the first process keeps its
    // claim.
    win32::Win32Window::raiseByTitle(identity.windowTitle.toStdWString(), identity.isTopmost);
    return nullptr;
}

} // namespace merovia::os
