#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class QObject;

namespace merovia::os {

/// What the system wants set up around the whole process: on Windows its console and COM.
class ProcessScope {
public:
    ProcessScope();
    ~ProcessScope();
    ProcessScope(const ProcessScope&) = delete;
    ProcessScope& operator=(const ProcessScope&) = delete;
};

/// The arguments after the program's name, before the toolkit has picked any out.
QStringList readLaunchArguments(int argc, char** argv);

/// Why no window can be opened here; empty when one can.
QString displayProblem();

/// Calls `end` on the UI thread when the system asks the process to end, for as long as `owner` lives.
void onTerminationRequest(QObject* owner, std::function<void()> end);

/// Keeps the computer and its display from sleeping for as long as it lives.
class KeepAwake {
public:
    KeepAwake();
    ~KeepAwake();
    KeepAwake(const KeepAwake&) = delete;
    KeepAwake& operator=(const KeepAwake&) = delete;
};

/// Lets one process per name run in a user's session.
class InstanceClaim {
public:
    struct Identity {
        QString name;
        QString windowTitle;
        bool isTopmost = false;
    };

    /// When another process holds the name, its window is raised and the answer is null. Where the system
    /// cannot tell, the claim is granted. `onRaise` is called when a later start asks this process to come
    /// forward.
    static std::unique_ptr<InstanceClaim> claim(const Identity& identity, std::function<void()> onRaise);

    virtual ~InstanceClaim() = default;
};

} // namespace merovia::os
