/*
 * Declares the screen that holds the shared period and decides which pages are offered and shown.
 * Panels receive the period through setPeriod().
 */
#pragma once

#include "features/finance/presentation/finance_panel.h"
#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

class AccountsPanel;
class FinanceSettingsPanel;

/// The payment centre: one school year's money, on up to five pages.
class FinanceScreen : public ui::Page {
public:
    FinanceScreen();

private:
    struct PageEntry {
        QString key;
        FinancePanel* panel;
    };

    void load();
    void reloadRows(const Callback& then);
    void setPeriod(const SharedPeriod& period);
    Vocabulary offeredPages() const;
    void showPageBar();
    void showPage(const QString& key);

    SharedPeriod period_;
    // Number of the newest read; a reload that finishes with an older number drops its result.
    int latestRead_ = 0;
    std::vector<PageEntry> pages_;
    AccountsPanel* accounts_;
    FinanceSettingsPanel* settings_;
    ui::Slot* pageBar_ = new ui::Slot;
    ui::LoadView* loadView_;
};

} // namespace merovia
