/*
 * Holds the server's routing as one ordered table, in which a row ties a method and path pattern
 * to the right it needs, the handler that answers and the failures whose message the caller may
 * read. Small predicates over the signed-in user serve as rights, and fixed answers such as pages,
 * scripts and 404s are wrapped as handlers. Route::match tells whether a row fits a request, so a
 * wildcard row has to stand behind the narrower rows that it also covers. The table is built on
 * the first call of routeTable() and only read after that.
 */
#include "base/files.h"
#include "features/discovery/domain/server_identity.h"
#include "features/finance/data/finance_access.h"
#include "features/server/domain/remote_user.h"
#include "features/server/routes/attendance_routes.h"
#include "features/server/routes/call_routes.h"
#include "features/server/routes/finance_routes.h"
#include "features/server/routes/management_routes.h"
#include "features/server/routes/session_routes.h"
#include "features/server/routes/student_routes.h"

namespace merovia {
namespace {

using namespace routes;

bool isSignedIn(const AppUser&) {
    return true;
}

// Backs both `school` and `management`, so a change here moves the pupil, class, attendance and
// management routes together.
bool managesSchool(const AppUser& user) {
    return AppRoles::canManageSchool(user.role);
}

// For the offline snapshot: a user whom FinanceAccess allows gets in without the right to manage
// the school.
bool managesSchoolOrFees(const AppUser& user) {
    return managesSchool(user) || FinanceAccess::allows(user);
}

bool viewsReports(const AppUser& user) {
    return AppRoles::canViewReports(user.role);
}

bool isTeacher(const AppUser& user) {
    return user.role == AppRoles::teacher;
}

// Names its roles one by one, so a new role sees no photos until it is added here.
bool seesPhotos(const AppUser& user) {
    return user.role == AppRoles::director || user.role == AppRoles::administrator || isTeacher(user);
}

// `allows` stays null, which is what marks a route as open.
constexpr Right everyone;
// The predicate refuses nobody, but being non-null it makes the route need a session. The refusal
// can stay empty because it is never reached.
constexpr Right session = {isSignedIn};
constexpr Right school = {managesSchool, "Bu işlem için müdür veya yönetici yetkisi gerekir."};
// The same check as `school`; only the refusal text differs.
constexpr Right management = {managesSchool, "Yönetim yetkisi gerekiyor."};
constexpr Right reports = {viewsReports, "Bu işlem için yetkiniz yok."};

// The handler keeps its own copy of the response and hands out a copy per request, so this suits
// only answers that depend on nothing in the request.
Handler always(const ServerResponse& response) {
    return [response](const ApiRequest&) { return response; };
}

/// Sends these embedded files as one text.
Handler assets(const QByteArray& type, const QStringList& names) {
    // The files are joined in the order given with nothing between them. A script that others
    // build on, such as common.js, must therefore come first, and each file must end so that the
    // next one's first line can follow directly.
    QByteArray text;
    for (const QString& name : names)
        text += readFile(":/features/server/assets/" + name);
    return always({.contentType = type + "; charset=utf-8", .body = text});
}

} // namespace

std::span<const Route> routeTable() {
    using enum Tells;
    static const Route table[] = {
        {"GET", "/", everyone, assets("text/html", {"portal.html"})},
        {"GET", "/ogretmen", everyone, assets("text/html", {"teacher.html"})},
        {"GET", "/ogretmen/", everyone, assets("text/html", {"teacher.html"})},
        {"GET", "/app.js", everyone, assets("application/javascript", {"common.js", "portal.js"})},
        {"GET", "/style.css", everyone, assets("text/css", {"style.css"})},
        {"GET", "/ogretmen.js", everyone,
         assets("application/javascript", {"common.js", "sound.js", "teacher.js"})},
        {"GET", "/api/health", everyone, always(ServerResponse::json(serverHealth()))},

        {"POST", "/api/login", everyone, login},
        {"POST", "/api/password-reset/request", everyone, requestPasswordReset, Everything},
        {"POST", "/api/password-reset/apply", everyone, applyPasswordReset, Everything},
        {"POST", "/api/teacher-login", everyone, teacherLogin},

        {"GET", "/api/management/students", management, listManagedStudents, FormatAndStateErrors},
        {"GET", "/api/management/calls", management, listManagedCalls, FormatAndStateErrors},
        {"POST", "/api/management/students/{number}/active", management, setStudentActive,
         FormatAndStateErrors},
        {"POST", "/api/management/students/{number}/delete", management, deleteStudent, FormatAndStateErrors},
        {"POST", "/api/management/calls/{number}/status", management, setCallStatus, FormatAndStateErrors},
        {"*", "/api/management/*", management, always(ServerResponse::error(404, "İşlem bulunamadı."))},

        {"GET", "/api/finance", {FinanceAccess::allows, "Aidat görüntüleme yetkiniz yok."}, financeSummary},
        {"POST",
         "/api/finance/account",
         {FinanceAccess::allows, "Aidat değiştirme yetkiniz yok."},
         saveFinanceAccount,
         FormatErrors},
        {"POST",
         "/api/finance/payment",
         {FinanceAccess::allows, "Ödeme kaydı yetkiniz yok."},
         addFinancePayment,
         FormatErrors},
        {"GET", "/api/attendance", {managesSchool, "Yoklama görüntüleme yetkiniz yok."}, attendanceRows},
        {"POST", "/api/attendance", {managesSchool, "Yoklama değiştirme yetkiniz yok."}, saveAttendance},

        {"POST", "/api/logout", session, logout},
        {"POST", "/api/session/refresh", session, refreshSession},
        {"GET", "/api/me", session, whoAmI},

        {"GET", "/api/students", reports, listStudents},
        {"GET", "/api/calls", reports, listCalls},
        {"GET",
         "/api/messages",
         {isTeacherSession, "Yalnız öğretmen mesajları görüntülenebilir."},
         listMessages},
        {"POST", "/api/messages/{id}/read", {isTeacherSession, "Yetkiniz yok."}, markMessageRead},
        {"POST",
         "/api/calls",
         {isTeacher, "Yalnız öğretmen kendi sınıfından çağrı oluşturabilir."},
         callPupil},
        {"POST", "/api/calls/{id}/acknowledge", reports, acknowledgeCall, StateErrors},
        {"POST", "/api/calls/{id}/complete", reports, completeCall, StateErrors},

        {"GET", "/api/classes", school, listClasses},
        {"POST", "/api/students", school, createStudent, FormatErrors},
        {"POST", "/api/offline-sync/student", school, syncOfflineStudent, FormatErrors},
        // These two check the finance right as they apply the event, and refuse with 400.
        {"POST", "/api/offline-sync/finance-account", session, syncOfflineFinanceAccount, FormatErrors},
        {"POST", "/api/offline-sync/finance-payment", session, syncOfflineFinancePayment, FormatErrors},
        {"GET",
         "/api/offline-sync/snapshot",
         {managesSchoolOrFees, "Bu işlem için yönetim yetkisi gerekir."},
         offlineSyncSnapshot},
        {"GET",
         "/api/students/{id}/photo",
         {seesPhotos, "Öğrenci fotoğrafı için yetkiniz yok."},
         studentPhoto},
        {"PUT", "/api/students/{id}", school, updateStudent, FormatErrors},

        {"*", "*", session, always(ServerResponse::error(404, "İstek bulunamadı."))},
    };
    // The span points into the static table, so it stays valid after the return.
    return table;
}

} // namespace merovia
