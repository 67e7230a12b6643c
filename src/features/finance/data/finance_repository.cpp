// The right and the module's settings.

#include "features/finance/data/finance_repository.h"

#include "base/clock.h"
#include "core/settings/system_settings.h"
#include "features/finance/data/finance_access.h"

namespace merovia {
namespace {

constexpr const char* enabledKey = "finance_enabled";
constexpr const char* schoolYearKey = "finance_school_year";
constexpr const char* ibanKey = "finance_bank_iban";
constexpr const char* accountHolderKey = "finance_bank_account_holder";
constexpr const char* schoolTypeKey = "finance_school_type";

QString trimmedSetting(const QString& key) {
    return SystemSettings::read(key).value_or("").trimmed();
}

} // namespace

bool FinanceRepository::canAccess(const AppUser& user) {
    return FinanceAccess::allows(user);
}

AppUser FinanceRepository::requireFinance() const {
    AppUser user = guard().requireManageFinance();
    if (!canAccess(user))
        throw AuthorizationException("MANAGE_FINANCE", "Mali işlemler yalnız Kurucu hesabına açıktır.");
    return user;
}

QString FinanceRepository::storedSchoolYear() {
    return SystemSettings::read(schoolYearKey).value_or(schoolYearOf(Clock::today()));
}

FinanceSettings FinanceRepository::getSettings() const {
    requireFinance();
    const QString schoolYear = storedSchoolYear();
    return {
        .isEnabled = SystemSettings::read(enabledKey) == boolText(true),
        .schoolYear = isBlank(schoolYear) ? schoolYearOf(Clock::today()) : schoolYear,
        .bank = {.accountHolder = trimmedSetting(accountHolderKey), .iban = trimmedSetting(ibanKey)},
        .schoolType = FinanceSchoolType::fromSetting(SystemSettings::read(schoolTypeKey)),
    };
}

QString FinanceRepository::getSchoolName() const {
    requireFinance();
    return nullIfBlank(SystemSettings::read("school_name")).value_or("Merovia");
}

void FinanceRepository::saveModuleSettings(const FinanceSettings& settings) const {
    const AppUser user = requireFinance();
    const Timestamp now = Clock::now();
    const QString enabled = boolText(settings.isEnabled);
    const QString schoolYear = settings.schoolYear.trimmed();
    database().transaction([&] {
        SystemSettings::write(enabledKey, enabled, now);
        SystemSettings::write(schoolYearKey, schoolYear, now);
        SystemSettings::write(ibanKey, normalizeIban(settings.bank.iban), now);
        SystemSettings::write(accountHolderKey, settings.bank.accountHolder.trimmed(), now);
        SystemSettings::write(schoolTypeKey, settings.schoolType.name, now);
        audit({"MODUL_AYARLARI_GUNCELLENDI", auditCategory,
               QString("Aktif=%1; Donem=%2").arg(enabled, schoolYear), user.username, now});
    });
}

} // namespace merovia
