/*
 * Declares the role codes, their labels and the checks that turn a role into a yes or no. The
 * checks take the plain code, so they can be passed as function pointers, as AuthorizationGuard
 * does.
 */
#pragma once

#include "base/vocabulary.h"

/// The nine roles of management accounts and what each may do.
namespace merovia::AppRoles {

// AppUser::fromRow reads these codes from the database, so changing one cuts off the accounts
// already stored with it.
inline constexpr const char* founder = "KURUCU";
inline constexpr const char* generalDirector = "GENEL_MUDUR";
inline constexpr const char* director = "MUDUR";
inline constexpr const char* deputyDirector = "MUDUR_YARDIMCISI";
inline constexpr const char* administrator = "YONETICI";
inline constexpr const char* accountant = "MUHASEBE";
inline constexpr const char* teacher = "OGRETMEN";
inline constexpr const char* callUnit = "CAGRI_BIRIMI";
inline constexpr const char* supportStaff = "KULLANICI";

const Vocabulary& all();
QString label(const QString& role);

bool canManageSchool(const QString& role);
bool canManageUsers(const QString& role);
bool canManageFinance(const QString& role);
bool canViewReports(const QString& role);
bool canManageSystem(const QString& role);

} // namespace merovia::AppRoles
