#include "app/admin_sections.h"

#include "features/alerts/presentation/admin_alert_screen.h"
#include "features/announcements/presentation/announcement_settings_screen.h"
#include "features/attendance/presentation/attendance_screen.h"
#include "features/auth/presentation/user_management_screen.h"
#include "features/calls/presentation/call_tracking_screen.h"
#include "features/calls/presentation/terminal_diagnostic_screen.h"
#include "features/camera/presentation/camera_settings_screen.h"
#include "features/cards/presentation/card_order_center_screen.h"
#include "features/finance/presentation/finance_screen.h"
#include "features/handover/presentation/student_delivery_screen.h"
#include "features/health/presentation/photo_storage_settings_screen.h"
#include "features/health/presentation/school_identity_screen.h"
#include "features/health/presentation/system_health_screen.h"
#include "features/messages/presentation/teacher_message_center_screen.h"
#include "features/network/presentation/network_settings_screen.h"
#include "features/network/presentation/safari_module_status_screen.h"
#include "features/notifications/presentation/notification_center_screen.h"
#include "features/reports/presentation/report_center_screen.h"
#include "features/school/presentation/class_management_screen.h"
#include "features/school/presentation/staff_management_screen.h"
#include "features/security/presentation/security_audit_screen.h"
#include "features/security/presentation/security_settings_screen.h"
#include "features/students/presentation/student_list_screen.h"
#include "features/sync/presentation/offline_sync_screen.h"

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

QWidget* teacherScreen(const AppUser&) {
    return new StaffManagementScreen(StaffTypes::teacher, "Öğretmen Yönetimi");
}

QWidget* otherStaffScreen(const AppUser&) {
    return new StaffManagementScreen(StaffTypes::other, "Görevli / Personel Yönetimi");
}

} // namespace

AdminCards adminSections() {
    using Group = AdminGroup;
    using Right = AdminRight;
    return {
        {"Çevrimdışı Veri Eşleştirme", "Bekleyen öğrenci ve veli kayıtlarını çağrı bilgisayarına aktar",
         "cloud_sync", Group::Students, Right::OfflineSync, screen<OfflineSyncScreen>},
        {"Sınıflar", "Sınıf, şube, derslik ve sınıf öğretmeni yönetimi", "meeting_room", Group::Students,
         Right::School, screen<ClassManagementScreen>},
        {"Öğrenciler", "Öğrenci, 4 haneli PIN, ebeveyn telefonu ve özel durum kaydı", "school",
         Group::Students, Right::School, screen<StudentListScreen>},
        {"Öğrenci Devam Takibi", "Geldi, gelmedi, izinli, geç kaldı ve günlük not kaydı", "fact_check",
         Group::Students, Right::School, screen<AttendanceScreen>},
        {"Canlı Çağrı Takibi", "Bekleyen çağrılar ve öğretmen yanıt durumları", "support_agent",
         Group::CallsAndMessages, Right::School, screen<CallTrackingScreen>},
        {"Güvenli Öğrenci Teslimi", "Yetkili kişiler, teslim saati ve teslim geçmişi", "verified_user",
         Group::Students, Right::School, screen<StudentDeliveryScreen>},
        {"Kart Satış Merkezi", "Talep, ödeme, üretim, UID, kargo ve teslim takibi", "credit_card",
         Group::Accounting, Right::School, screen<CardOrderCenterScreen>},
        {"Öğretmenler", "Öğretmen, branş, kart ve iletişim bilgileri", "co_present", Group::Staff,
         Right::School, teacherScreen},
        {"Görevliler", "Güvenlik, hizmetli ve diğer personel kayıtları", "badge", Group::Staff, Right::School,
         otherStaffScreen},
        {"Rapor ve Listeler", "Sınıf öğrenci listesi ve Excel uyumlu dışa aktarma", "summarize",
         Group::Reports, Right::Reports, screen<ReportCenterScreen>},
        {"Ödeme Merkezi", "Borç, tahsilat, indirim ve makbuz takibi", "account_balance_wallet",
         Group::Accounting, Right::Finance, screen<FinanceScreen>},
        {"Okul Bilgileri", "Okul adı ve logo yolu", "account_balance", Group::Settings, Right::System,
         screen<SchoolIdentityScreen>},
        {"Öğretmen Mesajları", "Normal, önemli ve acil mesaj; okundu ve geri çekme takibi", "chat",
         Group::CallsAndMessages, Right::System, screen<TeacherMessageCenterScreen>},
        {"IP Kamera", "Hikvision bağlantısı ve test fotoğrafı", "videocam", Group::Settings, Right::System,
         screen<CameraSettingsScreen>},
        {"Fotoğraf Saklama", "Adet, alan, süre, kalite ve otomatik temizlik", "photo_library",
         Group::Settings, Right::System, screen<PhotoStorageSettingsScreen>},
        {"Sesli Anons", "Türkçe öğrenci anonsu, ses, hız ve tekrar ayarları", "campaign", Group::Settings,
         Right::System, screen<AnnouncementSettingsScreen>},
        {"Telefon ve Öğretmen Ağı", "Yerel okul ağı, Android ve öğretmen bilgisayarı erişimi", "phone_iphone",
         Group::Settings, Right::System, screen<SafariModuleStatusScreen>},
        {"Sunucu IP Ayarı", "Mevcut IP’yi sabitle veya güvenle otomatik IP’ye dön", "lan", Group::Settings,
         Right::System, screen<NetworkSettingsScreen>},
        {"İdare Uyarıları", "Hatalı PIN ve sistem uyarılarını çözüm durumuyla izle", "warning_amber",
         Group::CallsAndMessages, Right::System, screen<AdminAlertScreen>},
        {"Bildirim Merkezi", "E-posta, WhatsApp ayarları ve gönderim kuyruğu", "notifications",
         Group::CallsAndMessages, Right::System, screen<NotificationCenterScreen>},
        {"Güvenlik Denetimi", "Yetki katmanı, veri yolu ve işlem kaydı bütünlüğü", "policy", Group::System,
         Right::System, screen<SecurityAuditScreen>},
        {"Sistem Sağlığı ve Veri Kurtarma", "RAM, disk, veritabanı, yedek ve güvenli geri yükleme",
         "health_and_safety", Group::System, Right::System, screen<SystemHealthScreen>},
        {"Terminal Donanım ve Giriş Testi", "Kart okuyucu, PIN hızı, tuş aralığı ve sınıflandırma testi",
         "keyboard", Group::System, Right::System, screen<TerminalDiagnosticScreen>},
        {"Kullanıcı ve Yetkiler", "Müdür, yönetici, muhasebe ve diğer erişim rolleri", "manage_accounts",
         Group::Staff, Right::UserAdministration, screenForUser<UserManagementScreen>},
        {"Oturum ve Şifre Kurtarma", "Otomatik kilit, kurtarma anahtarı ve kurtarma aracı", "lock_reset",
         Group::System, Right::UserAdministration, screenForUser<SecuritySettingsScreen>},
    };
}

} // namespace merovia
