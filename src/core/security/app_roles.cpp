/*
 * Maps role codes to Turkish labels and answers what a role may do. The checks build on one
 * another: canViewReports widens canManageSchool, which widens canManageSystem, so a role added to
 * the last gains all three rights. An unknown or empty role matches no comparison and is refused.
 */
#include "core/security/app_roles.h"

namespace merovia::AppRoles {

const Vocabulary& all() {
    static const Vocabulary roles = {
        {founder, "Kurucu / Kurucu Temsilcisi"},
        {generalDirector, "Genel Müdür"},
        {director, "Okul Müdürü"},
        {deputyDirector, "Müdür Yardımcısı"},
        {administrator, "Yönetici"},
        {accountant, "Muhasebe"},
        {teacher, "Öğretmen"},
        {callUnit, "Çağrı Birimi"},
        {supportStaff, "Kullanıcı / Destek Personeli"},
    };
    return roles;
}

QString label(const QString& role) {
    return labelOf(all(), role);
}

bool canManageSchool(const QString& role) {
    return canManageSystem(role) || role == deputyDirector;
}

// Narrower than canManageSystem: a general director or administrator passes that check but not
// this one.
bool canManageUsers(const QString& role) {
    return role == founder || role == director;
}

bool canManageFinance(const QString& role) {
    return role == founder || role == director || role == administrator || role == accountant;
}

bool canViewReports(const QString& role) {
    return canManageSchool(role) || role == accountant || role == teacher;
}

bool canManageSystem(const QString& role) {
    return role == founder || role == generalDirector || role == director || role == administrator;
}

} // namespace merovia::AppRoles
