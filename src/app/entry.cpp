#include "app/entry.h"

#include "app/merovia_app.h"
#include "ui/window_controls.h"

namespace merovia {

std::unique_ptr<QWidget> createRootView(const QStringList& arguments, WindowControlsChannel channel) {
    ui::AppTheme::apply();
    ui::WindowsWindowControls::setChannel(std::move(channel));
    installGlobalErrorHandlers();

    const AppLaunchMode mode = AppLaunchMode::fromArguments(arguments);
    const std::optional<StartupOutcome> outcome = startUp(mode);
    return outcome ? std::make_unique<MeroviaApp>(mode, *outcome) : nullptr;
}

} // namespace merovia
