#include "app/admin_sections.h"

#include "features/alerts/presentation/admin_alert_screen.h"
#include "features/auth/presentation/user_management_screen.h"
#include "features/messages/presentation/teacher_message_center_screen.h"
#include "features/reports/presentation/report_center_screen.h"
#include "features/security/presentation/security_audit_screen.h"
#include "features/security/presentation/security_settings_screen.h"

namespace merovia {
namespace {

template <typename Screen>
QWidget* screen(const AppUser&) {
    return new Screen;
}

template <typename Screen>
QWidget* screenForUser(const AppUser& user) {
    return new Screen(user);
}

} // namespace

AdminCards adminSections() {
    using Group = AdminGroup;
    using Right = AdminRight;
    return {
        {"Rapor ve Listeler", "Sınıf öğrenci listesi ve Excel uyumlu dışa aktarma", "summarize",
         Group::Reports, Right::Reports, screen<ReportCenterScreen>},
        {"Öğretmen Mesajları", "Normal, önemli ve acil mesaj; okundu ve geri çekme takibi", "chat",
         Group::CallsAndMessages, Right::System, screen<TeacherMessageCenterScreen>},
        {"İdare Uyarıları", "Hatalı PIN ve sistem uyarılarını çözüm durumuyla izle", "warning_amber",
         Group::CallsAndMessages, Right::System, screen<AdminAlertScreen>},
        {"Güvenlik Denetimi", "Yetki katmanı, veri yolu ve işlem kaydı bütünlüğü", "policy", Group::System,
         Right::System, screen<SecurityAuditScreen>},
        {"Kullanıcı ve Yetkiler", "Müdür, yönetici, muhasebe ve diğer erişim rolleri", "manage_accounts",
         Group::Staff, Right::UserAdministration, screenForUser<UserManagementScreen>},
        {"Oturum ve Şifre Kurtarma", "Otomatik kilit, kurtarma anahtarı ve kurtarma aracı", "lock_reset",
         Group::System, Right::UserAdministration, screenForUser<SecuritySettingsScreen>},
    };
}

} // namespace merovia
