/*
 * Runs the payment centre's pages around one shared period. load() reads everything, hides the
 * pages, hands out the period and rebuilds the page bar; reloadRows() renews the rows and leaves
 * the open page as it is. A page draws when showPage() shows it or when a new period arrives while
 * it is visible. Both kinds of read count up latestRead_, which lets an outdated reload be
 * dropped.
 */
#include "features/finance/presentation/finance_screen.h"

#include "features/finance/presentation/accounts_panel.h"
#include "features/finance/presentation/association_panel.h"
#include "features/finance/presentation/finance_settings_panel.h"
#include "features/finance/presentation/overview_panel.h"
#include "features/finance/presentation/payments_panel.h"
#include "features/finance/presentation/reports_panel.h"
#include "ui/kit.h"

namespace merovia {
namespace {

using namespace ui;

constexpr const char* overviewPage = "overview";
constexpr const char* accountsPage = "accounts";
constexpr const char* associationPage = "association";
constexpr const char* paymentsPage = "payments";
constexpr const char* reportsPage = "reports";
constexpr const char* settingsPage = "settings";

} // namespace

FinanceScreen::FinanceScreen() : Page("Ödeme Merkezi") {
    const RowReloader reload = [this](const Callback& then) { reloadRows(then); };
    accounts_ = new AccountsPanel(reload);
    // Saved settings may change the school year or kind of school, so the old filters are cleared
    // and everything is read again.
    settings_ = new FinanceSettingsPanel([this] {
        accounts_->resetFilters();
        load();
    });
    pages_ = {
        {overviewPage, new OverviewPanel},
        {accountsPage, accounts_},
        {associationPage, new AssociationPanel(reload)},
        {paymentsPage, new PaymentsPanel(reload)},
        {reportsPage, new ReportsPanel},
    };

    Items body = {pageBar_};
    for (const PageEntry& page : pages_) {
        page.panel->hide();
        body.push_back(grow(page.panel));
    }
    // The settings panel stands apart from pages_, as it takes settings and not a period.
    body.push_back(grow(settings_));
    loadView_ = new LoadView(column(body));
    loadView_->setRetry("Ödeme kayıtları açılamadı · Yeniden dene", [this] { load(); });
    setBody(loadView_);
    load();
}

void FinanceScreen::load() {
    // Makes any reload still under way outdated, so that its rows cannot replace those of this
    // load.
    ++latestRead_;
    loadView_->load(loadFinancePeriod, [this](const SharedPeriod& period) {
        // Hidden, so that no page draws rows that were meant for another kind of school.
        showPage({});
        settings_->setSettings(period->settings);
        setPeriod(period);
        showPageBar();
    });
}

void FinanceScreen::reloadRows(const Callback& then) {
    // Needs a finished load, because period_ is dereferenced. The task holds its own share of the
    // period, which keeps it alive while rows are read.
    Task(this)
        .failurePrefix("Ödeme kayıtları yenilenemedi: ")
        .finally(then)
        .run([loaded = period_] { return reloadFinanceRows(*loaded); },
             [this, read = ++latestRead_](const SharedPeriod& period) {
                 // If reload 2 is still running when reload 3 starts, the result of 2 no longer
                 // matches and is ignored. Its callback still runs.
                 if (read == latestRead_)
                     setPeriod(period);
             });
}

void FinanceScreen::setPeriod(const SharedPeriod& period) {
    period_ = period;
    for (const PageEntry& page : pages_)
        page.panel->setPeriod(period);
}

Vocabulary FinanceScreen::offeredPages() const {
    Vocabulary pages;
    if (period_->settings.isEnabled) {
        const bool keepsLedger = period_->keepsAssociationLedger();
        pages.push_back({overviewPage, "Genel Bakış"});
        pages.push_back(
            {keepsLedger ? associationPage : accountsPage, period_->settings.schoolType.moduleTitle});
        if (!keepsLedger)
            pages.push_back({paymentsPage, "Tahsilatlar ve Dekontlar"});
        pages.push_back({reportsPage, "Raporlar"});
    }
    // Offered even when the module is off, so it can be turned on again and the list is never
    // empty. showPageBar() relies on that when it takes the front.
    pages.push_back({settingsPage, "Ödeme Ayarları"});
    return pages;
}

void FinanceScreen::showPageBar() {
    const Vocabulary offered = offeredPages();
    pageBar_->setContent(
        new ChoiceBar(offered, offered.front().key, [this](const QString& key) { showPage(key); }));
    showPage(offered.front().key);
}

void FinanceScreen::showPage(const QString& key) {
    settings_->hide();
    for (const PageEntry& page : pages_)
        page.panel->hide();
    // An empty key matches no page and not the settings either, which is how load() hides
    // everything.
    if (const auto page = std::ranges::find(pages_, key, &PageEntry::key); page != pages_.end())
        page->panel->show();
    settings_->setVisible(key == settingsPage);
}

} // namespace merovia
