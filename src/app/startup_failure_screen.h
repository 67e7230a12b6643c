#pragma once

#include "base/text.h"
#include "ui/page.h"

namespace merovia {

/// Says why the program stopped before it touched the data, and where the details are.
class StartupFailureScreen : public ui::Page {
public:
    StartupFailureScreen(const QString& startupError, const OptionalText& startupLogPath);
};

} // namespace merovia
