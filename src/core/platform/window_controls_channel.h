#pragma once

#include <QString>

#include <functional>

namespace merovia {

/// The runner's one answer to a call on the channel.
struct ChannelReply {
    enum class Kind { Success, Failure, NotImplemented };

    Kind kind = Kind::Success;
    QString message; ///< of a failure; may be empty
};

/// How the application asks the runner, which owns the window and the tray icon, to hide or to exit.
struct WindowControlsChannel {
    static constexpr const char* name = "merovia/window_controls";
    static constexpr const char* hideToTray = "hideToTray";
    static constexpr const char* exitCompletely = "exitCompletely";

    /// Empty when the application runs without a runner.
    std::function<ChannelReply(const QString& method)> invoke;
};

} // namespace merovia
