#pragma once

#include "app_export.h"
#include "core/platform/window_controls_channel.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace merovia {

/// The one door of the application library. It starts the application in the mode that the arguments name and
/// answers its root view; destroying that view shuts the application down. Null when the mode already runs.
APP_EXPORT std::unique_ptr<QWidget> createRootView(const QStringList& arguments,
                                                   WindowControlsChannel channel);

} // namespace merovia
