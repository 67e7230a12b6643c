/*
 * Sends a table of requests as callers of different roles and compares the status with the row's
 * column for that role, and the message too where the answer is 403. One set of data serves the
 * whole run, so the requests must leave it as it was. The order of the callers matters, with the
 * founder last among those who have a session. After them, callers without a valid session send
 * the same table and must get one and the same 401.
 */
#include "support/school_data.h"
#include "support/server_test.h"

namespace merovia::test {
namespace {

/// A route, and the status that each kind of caller gets from it.
struct Rights {
    // Method, one space and path, as ask() splits them: "PUT /api/students/1" becomes PUT and
    // /api/students/1.
    const char* request;
    int founder;
    int seniors;  ///< the general director and the deputy
    int director; ///< and the administrator, while no founder account exists
    int classTeacher;
    int otherTeacher;
    int teacherAccount;
    // Compared only when the answer is 403, so a row without a 403 can leave it out.
    const char* refusal = "";
};

constexpr const char* notManagement = "Yönetim yetkisi gerekiyor.";
constexpr const char* notSchool = "Bu işlem için müdür veya yönetici yetkisi gerekir.";
constexpr const char* notOwnCall = "Bu çağrı öğretmenin sorumlu sınıfına ait değil.";

// Pupil 1 of the class teacher has a photo and the delivered call 1, and every body is {}: nothing changes.
const Rights table[] = {
    {"GET /api/management/students", 200, 200, 200, 403, 403, 403, notManagement},
    {"GET /api/management/calls", 200, 200, 200, 403, 403, 403, notManagement},
    {"POST /api/management/students/1/active", 400, 400, 400, 403, 403, 403, notManagement},
    {"POST /api/management/students/1/delete", 409, 409, 409, 403, 403, 403, notManagement},
    {"POST /api/management/calls/1/status", 400, 400, 400, 403, 403, 403, notManagement},
    {"PUT /api/management/anything", 404, 404, 404, 403, 403, 403, notManagement},
    {"GET /api/finance", 200, 403, 200, 403, 403, 403, "Aidat görüntüleme yetkiniz yok."},
    {"POST /api/finance/account", 400, 403, 400, 403, 403, 403, "Aidat değiştirme yetkiniz yok."},
    {"POST /api/finance/payment", 400, 403, 400, 403, 403, 403, "Ödeme kaydı yetkiniz yok."},
    {"GET /api/attendance", 400, 400, 400, 403, 403, 403, "Yoklama görüntüleme yetkiniz yok."},
    {"POST /api/attendance", 400, 400, 400, 403, 403, 403, "Yoklama değiştirme yetkiniz yok."},
    {"POST /api/session/refresh", 200, 200, 200, 200, 200, 200},
    {"GET /api/me", 200, 200, 200, 200, 200, 200},
    {"GET /api/students", 200, 200, 200, 200, 200, 200},
    {"GET /api/calls", 200, 200, 200, 200, 200, 200},
    {"GET /api/messages", 403, 403, 403, 200, 200, 403, "Yalnız öğretmen mesajları görüntülenebilir."},
    {"POST /api/messages/1/read", 403, 403, 403, 404, 404, 403, "Yetkiniz yok."},
    {"POST /api/calls", 403, 403, 403, 400, 400, 400,
     "Yalnız öğretmen kendi sınıfından çağrı oluşturabilir."},
    {"POST /api/calls/1/acknowledge", 409, 409, 409, 409, 403, 403, notOwnCall},
    {"POST /api/calls/1/complete", 200, 200, 200, 200, 403, 403, notOwnCall},
    {"GET /api/classes", 200, 200, 200, 403, 403, 403, notSchool},
    {"POST /api/students", 400, 400, 400, 403, 403, 403, notSchool},
    {"POST /api/offline-sync/student", 400, 400, 400, 403, 403, 403, notSchool},
    {"POST /api/offline-sync/finance-account", 400, 400, 400, 400, 400, 400},
    {"POST /api/offline-sync/finance-payment", 400, 400, 400, 400, 400, 400},
    {"GET /api/offline-sync/snapshot", 200, 200, 200, 403, 403, 403,
     "Bu işlem için yönetim yetkisi gerekir."},
    {"GET /api/students/1/photo", 403, 403, 200, 200, 404, 404, "Öğrenci fotoğrafı için yetkiniz yok."},
    {"PUT /api/students/1", 400, 400, 400, 403, 403, 403, notSchool},
    {"POST /", 404, 404, 404, 404, 404, 404},
    {"GET /api/calls/", 404, 404, 404, 404, 404, 404},
    {"GET /API/me", 404, 404, 404, 404, 404, 404},
    {"POST /api/calls/1x/complete", 404, 404, 404, 404, 404, 404},
    {"POST /api/logout", 200, 200, 200, 200, 200, 200},
};

ApiAnswer ask(const Caller& caller, const QString& request) {
    const QByteArray method = request.section(' ', 0, 0).toUtf8();
    // A GET goes without a body and other methods with an empty JSON object. A caller with the
    // right to a route thus gets as far as its 400, 404 or 409, which tells them apart from one
    // refused with 403.
    return caller.send(method, request.section(' ', 1), method == "GET" ? "" : "{}");
}

using RouteRights = ServerTest;

TEST_F(RouteRights, EveryRouteAnswersEveryKindOfCallerAsItShould) {
    FakeClock clock;
    // Keep this the first teacher: the teacher's account below has to get the same id.
    const Id classTeacher = addTeacher();
    const Id otherTeacher = addTeacher();
    // This teacher has a class, but not the pupil's, so a 403 on call 1 is due to whose class it
    // is and not to having none.
    addClass({.branch = "B", .teacherId = otherTeacher});
    // The paths in the table name pupil 1 and call 1, so these must stay the first pupil and the
    // first call.
    const Student pupil = addStudent({.classId = addClass({.teacherId = classTeacher}),
                                      .photoPath = ":/assets/branding/merovia_logo.png"});
    addCall(pupil.id, {.status = "TESLIM_EDILDI"});

    // The column is a pointer to a member of Rights, so one loop serves all roles: with
    // &Rights::director, row.*column reads row.director.
    const auto expectRights = [](const QString& who, const Caller& caller, int Rights::*column) {
        // The rows run in table order on one session. Logout has to stay last, because it ends
        // that session and a row after it would get 401.
        for (const Rights& row : table) {
            const ApiAnswer answer = ask(caller, row.request);
            EXPECT_EQ(answer.status, row.*column) << who << ": " << row.request;
            if (answer.status == 403) {
                EXPECT_EQ(answer.outcome(), QString("403 ") + row.refusal) << who << ": " << row.request;
            }
        }
    };
    // Its id is the class teacher's staff id, which must give it nothing.
    expectRights("teacher's account", callerWith(AppRoles::teacher), &Rights::teacherAccount);
    expectRights("class teacher", Caller::ofTeacher(classTeacher), &Rights::classTeacher);
    expectRights("other teacher", Caller::ofTeacher(otherTeacher), &Rights::otherTeacher);
    for (const char* role : {AppRoles::director, AppRoles::administrator})
        expectRights(role, callerWith(role), &Rights::director);
    for (const char* role : {AppRoles::generalDirector, AppRoles::deputyDirector})
        expectRights(role, callerWith(role), &Rights::seniors);
    // Last, since its account takes the fees over from the director.
    expectRights(AppRoles::founder, callerWith(AppRoles::founder), &Rights::founder);

    std::vector<Caller> outsiders = {stranger, {"made-up"}, Caller::ofTeacher(classTeacher)};
    // The teacher's session above was opened before this step and is now one second past its
    // 1800s. The accounts below are made after it, so their 401 comes from their roles and not
    // from age.
    clock.advance(1801s);
    for (const char* role : {AppRoles::accountant, AppRoles::callUnit, AppRoles::supportStaff})
        outsiders.push_back(callerWith(role));
    // Unknown paths are sent too: "POST /" gives a signed-in caller 404 but an outsider 401, so
    // the session is checked before the path.
    for (const Caller& outsider : outsiders) {
        for (const Rights& row : table)
            EXPECT_EQ(ask(outsider, row.request).outcome(), "401 Oturum geçersiz veya süresi doldu.")
                << row.request;
    }
    EXPECT_EQ(errorLog(), "");
}

} // namespace
} // namespace merovia::test
