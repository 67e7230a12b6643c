/*
 * Reads the active adapter, shows it as a card and offers to fix its address or return it to DHCP.
 * A change is first confirmed, then run, followed by a pause and a restart of the remote access
 * server, and finally by a new reading of the adapter. Reading and changing share one prepared
 * task that handles the progress bar, the locked controls, the log tag and the error card.
 */
#include "features/network/presentation/network_settings_screen.h"

#include "features/network/services/windows_network_settings_service.h"
#include "features/server/services/remote_access_server.h"
#include "ui/kit.h"

#include <QProgressBar>

#include <thread>

namespace merovia {

using namespace ui;

namespace {

QWidget* thinProgressBar() {
    auto* bar = new QProgressBar;
    // An empty range makes Qt draw a moving busy indicator instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    bar->setStyleSheet(
        QString("QProgressBar { border: none; background: %1; } QProgressBar::chunk { background: %2; }")
            .arg(theme::divider.name(), theme::secondary.name()));
    return bar;
}

} // namespace

NetworkSettingsScreen::NetworkSettingsScreen()
    : Page("Sunucu IP Ayarı"),
      refreshButton_(iconButton("Yenile", "refresh", [this] { load(); })),
      progress_(thinProgressBar()),
      error_(new Slot),
      adapter_(new Slot) {
    addTitleAction(refreshButton_);
    setScrollingBody({
        progress_,
        error_,
        adapter_,
        section(
            {"verified_user", "Güvenli ve geri alınabilir işlem",
             "Program etkin ağ kartını kendisi bulur; mevcut ağ geçidi ve DNS bilgilerini korur. Modem ayarı veya internet portu açmaz. Her değişiklik Windows yönetici onayı ister.",
             theme::success},
            {}),
    });
    // There is nothing to show until the first reading succeeds; showConfiguration makes the card
    // visible.
    adapter_->hide();
    load();
}

// The callback runs as part of the finishing step rather than the success handler, so a notice
// about a completed change does not depend on the adapter being read again successfully.
void NetworkSettingsScreen::load(const Callback& afterwards) {
    beginWork()
        .finally([this, afterwards] {
            progress_->hide();
            runGuarded(this, afterwards);
        })
        .run(WindowsNetworkSettingsService::current,
             [this](const WindowsNetworkConfiguration& configuration) { showConfiguration(configuration); });
}

// Just one of the two buttons is enabled: fixing while DHCP is on, releasing while it is off. Both
// handlers hold their own copy of the configuration, so they act on the adapter as this card shows
// it, even though the reference passed in is gone by then.
void NetworkSettingsScreen::showConfiguration(const WindowsNetworkConfiguration& configuration) {
    const bool isAutomatic = configuration.dhcpEnabled;
    Button* fix = filledButton(isAutomatic ? "Mevcut IP’yi Sabitle" : "IP Zaten Sabit", "lock",
                               [this, configuration] { makeStatic(configuration); });
    Button* release = outlinedButton("Otomatik IP’ye (DHCP) Dön", "autorenew",
                                     [this, configuration] { restoreDhcp(configuration); });
    fix->setEnabled(isAutomatic);
    release->setEnabled(!isAutomatic);

    adapter_->setContent(card({
        headingRow({"settings_ethernet", configuration.interfaceAlias, "Etkin Windows ağ kartı"}),
        divider(),
        headingRow({"lan", configuration.ipAddress,
                    isAutomatic ? "IP durumu: Otomatik (DHCP)" : "IP durumu: Sabit",
                    isAutomatic ? theme::primary : theme::success}),
        divider(),
        headingRow(
            {"router", nullIfBlank(configuration.gateway).value_or("Bulunamadı"), "Varsayılan ağ geçidi"}),
        divider(),
        wrap({fix, release}),
    }));
    adapter_->show();
}

// Leaves the adapter card alone, so after a failed action the last configuration read stays
// visible below the error.
void NetworkSettingsScreen::showError(const Failure& failure) {
    error_->setContent(
        section({"error_outline", "Ağ işlemi tamamlanamadı", failure.message(), theme::danger}, {})
            ->colored(theme::failedPage, theme::tint(theme::danger, 0.3)));
    error_->show();
}

void NetworkSettingsScreen::makeStatic(const WindowsNetworkConfiguration& configuration) {
    const Question question = {
        .title = "Mevcut IP sabitlensin mi?",
        .text =
            QString(
                "%1 ağ kartındaki %2 adresi sabitlenecek. Windows yönetici izni isteyecektir. İşlem sırasında ağ birkaç saniye kesilebilir.")
                .arg(configuration.interfaceAlias, configuration.ipAddress),
        .confirmLabel = "Uygula",
    };
    // Nothing is changed before the user confirms. The whole configuration is copied along because
    // the script needs address, prefix, gateway and DNS servers.
    confirm(this, question, [this, configuration] {
        runChange(
            [configuration] { WindowsNetworkSettingsService::makeCurrentAddressStatic(configuration); });
    });
}

void NetworkSettingsScreen::restoreDhcp(const WindowsNetworkConfiguration& configuration) {
    const Question question = {
        .title = "Otomatik IP’ye dönülsün mü?",
        .text = configuration.interfaceAlias +
                " ağ kartı yeniden modemden otomatik IP ve DNS alacak. Sunucu adresi değişebilir.",
        .confirmLabel = "Uygula",
    };
    // The index is all the DHCP script needs, since the address and DNS servers are to come from
    // the network again.
    confirm(this, question, [this, index = configuration.interfaceIndex] {
        runChange([index] { WindowsNetworkSettingsService::restoreDhcp(index); });
    });
}

// If the change throws, the pause and the server restart are skipped and the failure goes to the
// error card; the server is then left running as it was. Only a completed sequence leads to the
// reload and its success notice.
void NetworkSettingsScreen::runChange(const Callback& change) {
    const auto changeAndRestartServer = [change] {
        change();
        // Gives the adapter time to come back with its new settings before the server is started
        // on it.
        std::this_thread::sleep_for(periods().networkSettle);
        RemoteAccessServer::instance().stop();
        RemoteAccessServer::instance().start();
    };
    beginWork().run(changeAndRestartServer,
                    [this] { load([this] { showSuccess(this, "Windows ağ ayarı başarıyla uygulandı."); }); });
}

// Also clears the error of the previous attempt. Disabling adapter_ covers the two change buttons
// inside it, so a second change cannot be started from the card while one is running.
Task NetworkSettingsScreen::beginWork() {
    progress_->show();
    error_->hide();
    // Shown on the screen, and kept in the error log too: a change that Windows refused or PowerShell could
    // not run is what a support call asks about afterwards.
    return Task(this)
        .disables({refreshButton_, adapter_})
        .finally([this] { progress_->hide(); })
        .logAs("AG_AYARI")
        .onFailure([this](const Failure& failure) { showError(failure); });
}

} // namespace merovia
