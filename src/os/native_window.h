#pragma once

#include "os/window_commands.h"

#include <QtGlobal>

#include <memory>

namespace merovia::os {

/// The share of the main window's behaviour that the toolkit does not offer.
class NativeWindow {
public:
    static std::unique_ptr<NativeWindow> attach(quintptr windowId, bool blocksScreensaver,
                                                WindowCommands commands);

    virtual ~NativeWindow() = default;

    /// Sees a message of the window system before the toolkit does; true when nothing more is to be done with
    /// it.
    virtual bool handleMessage(void* message) = 0;
};

} // namespace merovia::os
