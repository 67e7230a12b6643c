/*
 * Runs a management session from sign-in to its one close. The constructor starts the session and
 * shows what the role alone allows, while background reads bring the lock time and the rights that
 * depend on accounts. Sidebar and dashboard lead to openSection or showDashboard, which replace
 * the page stack and keep the sidebar's mark in step. Sign-out, a password change and both kinds
 * of lock end in closeSession.
 */
#include "features/admin/presentation/admin_center_screen.h"

#include "core/logging/runtime_log_service.h"
#include "features/admin/presentation/admin_dashboard.h"
#include "features/admin/presentation/admin_session_header.h"
#include "features/admin/presentation/admin_sidebar.h"
#include "features/admin/presentation/inactivity_lock.h"
#include "features/admin/services/unanswered_message_check.h"
#include "features/auth/data/user_repository.h"
#include "features/auth/presentation/change_password_dialog.h"
#include "features/finance/data/finance_repository.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/security/data/security_settings_repository.h"
#include "features/sync/services/background_sync.h"
#include "ui/kit.h"
#include "ui/window_controls.h"

namespace merovia {

using namespace ui;

namespace {

// The handler only logs, so after a failed read the screen goes on with the values it already had.
FailureHandler logAs(const char* category) {
    return [category](const Failure& failure) { RuntimeLogService::postError(category, failure); };
}

} // namespace

// Members are set in the order of their declaration, so `user_` is ready when `rights_` and
// `header_` read the role from it. The parameter `user` has been moved from by then.
AdminCenterScreen::AdminCenterScreen(AppUser user, AdminCards cards, ClosedHandler onClosed)
    : Page("Yönetim Merkezi"),
      user_(std::move(user)),
      cards_(std::move(cards)),
      onClosed_(std::move(onClosed)),
      rights_{.role = user_.role, .isOfflineDevice = OfflineSyncQueueService::isOfflineManagementDevice()},
      inactivityLock_(new InactivityLock(this, [this] { lockForInactivity(); })),
      sidebar_(new AdminSidebar([this] { showDashboard(); },
                                [this](const AdminCard& card) { openSection(card); })),
      header_(new AdminSessionHeader(
          user_.role, [this] { changePassword(); }, [this] { lockByHand(); })),
      sections_(new PageStack) {
    SessionContext::instance().start(user_);
    addTitleActions();
    setEdgeToEdgeBody(row({sidebar_, grow(column({header_, grow(sections_)}, 0))}, 0));
    sections_->setOnLeaveLast([this] { showDashboard(); });
    header_->setTimeoutMinutes(inactivityLock_->minutes());
    // Both account rights are still false here, so finance and user administration are missing
    // from the menu until loadStoredRights has read them.
    sidebar_->setCards(offeredCards());

    loadSessionTimeout();
    showDashboard();
    if (AppRoles::canManageSystem(user_.role))
        UnansweredMessageCheck::start(this);
    startBackgroundSync(this);
}

void AdminCenterScreen::addTitleActions() {
    showLogo();
    addTitleAction(menuButton("Oturum işlemleri", "account_circle",
                              {
                                  {"Şifre Değiştir", "password", [this] { changePassword(); }},
                                  {"Oturumu Kilitle", "lock", [this] { lockByHand(); }},
                                  {"Güvenli Çıkış", "logout",
                                   [this] { closeSession("OTURUM_KAPATILDI", "Güvenli çıkış yapıldı."); }},
                              }));
    addTitleAction(new WindowsWindowControls);
}

void AdminCenterScreen::loadSessionTimeout() {
    Background::run(
        this, [] { return SecuritySettingsRepository().getSettings().sessionTimeoutMinutes; },
        [this](int minutes) {
            // Until this arrives the lock runs with its default. Setting it starts the wait anew,
            // and the header needs the number too because it shows its own text.
            inactivityLock_->setMinutes(minutes);
            header_->setTimeoutMinutes(minutes);
        },
        logAs("YONETIM_OTURUM_AYARI"));
}

void AdminCenterScreen::loadStoredRights() {
    // Works on copies of the user and the rights, since it runs in the background and must not
    // touch members. Role and device are carried along unchanged, so the comparison in `apply`
    // depends on the two flags alone.
    const auto read = [user = user_, rights = rights_]() mutable {
        rights.canAdministerUsers = UserRepository().canAdministerUsers(user);
        rights.canAccessFinance = FinanceRepository::canAccess(user);
        return rights;
    };
    const auto apply = [this](const AdminRights& rights) {
        // Stores the new rights and compares the old ones with them. If nothing changed, neither
        // the menu nor the dashboard is built again.
        if (std::exchange(rights_, rights) == rights)
            return;
        sidebar_->setCards(offeredCards());
        // Only the dashboard is rebuilt. An open section stays, since replacing it would throw
        // away what the user is doing there.
        if (currentSection_.isEmpty())
            buildDashboard();
    };
    Background::run(this, read, apply, logAs("KULLANICI_YONETIMI"));
}

AdminCards AdminCenterScreen::offeredCards() const {
    AdminCards offered = cards_;
    std::erase_if(offered, [this](const AdminCard& card) { return !rights_.allows(card.right); });
    return offered;
}

void AdminCenterScreen::openSection(const AdminCard& card) {
    inactivityLock_->restart();
    // Chosen again, a section stays as it is. Only those about accounts start afresh.
    if (card.title == currentSection_ && card.right != AdminRight::UserAdministration)
        return;
    // Set along with the sidebar's mark, because loadStoredRights may finish later and tells by
    // this title whether the dashboard is still showing.
    currentSection_ = card.title;
    sidebar_->setCurrentSection(currentSection_);
    sections_->replaceAll([&] { return card.build(user_); });
}

void AdminCenterScreen::showDashboard() {
    inactivityLock_->restart();
    currentSection_.clear();
    sidebar_->setCurrentSection(currentSection_);
    buildDashboard();
    // The dashboard appears at once with the rights known so far, and each return to it reads them
    // again. The result goes to buildDashboard rather than back here, which would start another
    // read.
    loadStoredRights();
}

void AdminCenterScreen::buildDashboard() {
    sections_->replaceAll([this]() -> QWidget* {
        const AdminCards offered = offeredCards();
        // Also the first view of a role whose only rights come from the accounts, until those have
        // been read.
        if (offered.empty())
            return new Placeholder("no_accounts", "Bu kullanıcı rolü için yönetim yetkisi tanımlı değil.");
        return new AdminDashboard(offered, [this](const AdminCard& card) { openSection(card); });
    });
}

void AdminCenterScreen::changePassword() {
    inactivityLock_->restart();
    // A changed password ends the session, so the user has to sign in again with the new one.
    const auto onChanged = [this] {
        closeSession("OTURUM_SIFRE_DEGISIMI_SONRASI_KILITLENDI",
                     "Şifreniz değiştirildi. Yeni şifrenizle tekrar giriş yapın.");
    };
    (new ChangePasswordDialog(this, user_, onChanged))->open();
}

void AdminCenterScreen::lockByHand() {
    closeSession("OTURUM_ELLE_KILITLENDI", "Yönetim oturumu kilitlendi. Devam etmek için şifrenizi girin.");
}

void AdminCenterScreen::lockForInactivity() {
    closeSession("OTURUM_OTOMATIK_KILITLENDI",
                 QString("Yönetim oturumu %1 dakika hareketsizlik nedeniyle kilitlendi.")
                     .arg(inactivityLock_->minutes()));
}

void AdminCenterScreen::closeSession(const QString& action, const QString& message) {
    // Only the first close counts. If the inactivity timer fires after a sign-out, there is no
    // second record and no second call to `onClosed_`.
    if (std::exchange(isClosed_, true))
        return;
    SessionContext::instance().clear();

    // The lock waits for no database, so its record is written afterwards in a session of its own.
    const auto record = [action, user = user_] {
        // The shared context has already been cleared, so the record gets one built from the
        // copied user.
        const SessionContext closing = SessionContext::forUser(user);
        UserRepository(closing).recordSessionEvent(action, user);
    };
    // A failure to write the record is dropped, as it must not hold up the lock.
    Background::run(
        this, record, [] {}, [](const Failure&) {});
    // Comes last because the handler removes this screen, so no member may be used after it.
    onClosed_(user_.username, message);
}

} // namespace merovia
