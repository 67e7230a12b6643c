#pragma once

#include "ui/card_list.h"
#include "ui/cards.h"
#include "ui/page.h"
#include "ui/text_fields.h"

namespace merovia {

/// Tells how many offline changes still wait for the call computer, and sends them now.
class OfflineSyncScreen : public ui::Page {
public:
    OfflineSyncScreen();

private:
    struct Standing;

    void load();
    void showStanding(const Standing& standing);
    void synchronize();

    ui::IconView* cloud_;
    ui::Label* headline_;
    ui::Label* status_;
    ui::Banner* warning_;
    ui::CardList* unsettled_; ///< the events in conflict or failed, each by name
    ui::Banner* skipped_;     ///< pupils of the last snapshot that could not be read
    ui::TextField* username_;
    ui::TextField* password_;
    ui::Button* syncButton_;
};

} // namespace merovia
