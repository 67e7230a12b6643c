#pragma once

#include "base/text.h"
#include "ui/page.h"

namespace merovia {

/// Tells whether phones can reach this PC's server, and at which address the teacher page lies.
class SafariModuleStatusScreen : public ui::Page {
public:
    SafariModuleStatusScreen();

private:
    void showServerState();
    void toggleReveal();
    void copyAddress();
    void retry();

    ui::Button* retryButton_;
    ui::Slot* status_;
    ui::Label* address_;
    ui::Button* revealButton_;
    ui::Button* copyButton_;
    OptionalText teacherPageUrl_;
    bool isRevealed_ = false;
};

} // namespace merovia
