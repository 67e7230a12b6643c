#pragma once

#include "app/lifecycle.h"
#include "ui/page.h"

namespace merovia {

/// The root view of a process. It shows the mode's home screen, and shuts the application down when it goes.
class MeroviaApp : public QWidget {
public:
    MeroviaApp(const AppLaunchMode& mode, const StartupOutcome& outcome);
    ~MeroviaApp() override;

protected:
    void showEvent(QShowEvent*) override;

private:
    ui::PageStack* screens_;
    OptionalText pendingNotice_;
};

} // namespace merovia
