/*
 * Tests signing in, keeping and losing a session, and resetting a password, with the limits on
 * repeated tries. Logins hands requests straight to a Dispatcher of its own, which lets a test
 * choose the client address that the limits go by, while Sessions sends them through Caller. SQL
 * updates put accounts into states that the routes then have to respect. Where limits and
 * lifetimes are checked to the second, FakeClock moves the time, so nothing has to wait for them.
 */
#include "features/auth/services/support_signature_verifier.h"
#include "features/school/data/admin_repository.h"
#include "features/server/data/remote_user_repository.h"
#include "features/server/routes/dispatcher.h"
#include "support/school_data.h"
#include "support/server_test.h"
#include "support/support_desk.h"

#include <future>

namespace merovia::test {
namespace {

// These are whole outcomes as ApiAnswer::outcome() gives them: the status, a space and the
// message. A success is compared with plain "200".
constexpr const char* wrongPassword = "401 Kullanıcı adı veya şifre hatalı.";
constexpr const char* wrongPin = "401 Öğretmen kodu veya PIN hatalı.";
constexpr const char* tooMany = "429 Çok fazla giriş denemesi. Daha sonra tekrar deneyin.";
constexpr const char* failed = "500 İşlem güvenli biçimde tamamlanamadı.";

/// Logins from any address, with a limiter that no other test has used.
class Logins : public SchoolTest {
protected:
    QString post(const QString& path, const Json& body, const QString& address) {
        const ServerResponse response = dispatcher.handle(
            {.method = "POST", .path = path, .body = toJsonBytes(body), .clientAddress = address});
        return ApiAnswer{response.status, response.body}.outcome();
    }

    QString login(const QString& username, const QString& password, const QString& address = "10.0.0.1") {
        return post("/api/login", {{"username", username}, {"password", password}}, address);
    }

    QString teacherLogin(const QString& code, const QString& pin, const QString& address = "10.0.0.1") {
        return post("/api/teacher-login", {{"teacher_code", code}, {"pin", pin}}, address);
    }

    // Gives the count and the end of the lock, such as "5|2026-03-09T14:15:00.000", or "0|"
    // without a lock, since COALESCE turns NULL into empty text. There is no WHERE, so it suits
    // tests with a single teacher.
    static QString teacherLock() {
        return *database().text(
            "SELECT remote_failed_login_count || '|' || COALESCE(remote_locked_until, '') FROM staff_members");
    }

    // Declared before the dispatcher, so the time is already faked when the dispatcher is built
    // and still is when it is destroyed.
    FakeClock clock;
    Dispatcher dispatcher;
};

TEST_F(Logins, FiveFailuresBlockOneNameAtOneAddressForTenMinutes) {
    addUser(AppRoles::director);
    // The password is right throughout, and this flag alone makes the five logins fail. Once it is
    // cleared, a refusal can come only from the limiter. The spaces show that " mudur " and
    // "mudur" share one count.
    database().execute("UPDATE app_users SET must_change_password = 1");
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(login(" mudur ", accountPassword), wrongPassword);
    database().execute("UPDATE app_users SET must_change_password = 0");

    // The block still holds at 599s and is gone at 600s. Meanwhile another name at this address,
    // and this name at another address, still reach the password check. Six successes there, one
    // more than the five failures that block, show that successes do not count.
    clock.advance(599s);
    EXPECT_EQ(login("mudur", accountPassword), tooMany);
    EXPECT_EQ(login("başkası", accountPassword), wrongPassword);
    for (int attempt = 0; attempt < 6; ++attempt)
        EXPECT_EQ(login("mudur", accountPassword, "10.0.0.2"), "200");
    clock.advance(1s);
    EXPECT_EQ(login("mudur", accountPassword), "200");
}

TEST_F(Logins, WithoutTheSupportsKeyNoResetRequestIsMade) {
    addUser(AppRoles::director);
    const qint64 auditBefore = count("audit_logs");
    // Six tries from one address are one more than the limit allows when support's key is present,
    // yet none gets 429: the missing key decides the answer, and neither a request nor an audit
    // entry is written.
    for (const QString address :
         {"10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.2"})
        EXPECT_EQ(post("/api/password-reset/request", {{"identifier", ""}}, address),
                  QString("400 ") + supportResetUnavailableMessage);
    EXPECT_EQ(count("password_reset_requests"), 0);
    EXPECT_EQ(count("audit_logs"), auditBefore);
}

TEST_F(Logins, ResetRequestsAreFewPerAddressAndFewAreKept) {
    const SupportDesk support;
    addUser(AppRoles::director);
    const auto request = [this](const QString& address) {
        return post("/api/password-reset/request", {{"identifier", ""}}, address);
    };
    // Five requests from one address pass, the sixth gets 429, and 600s later the address may ask
    // again.
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(request("10.0.0.1"), "200");
    EXPECT_EQ(request("10.0.0.1"), "429 Çok fazla şifre sıfırlama talebi. Daha sonra tekrar deneyin.");
    clock.advance(600s);
    EXPECT_EQ(request("10.0.0.1"), "200");
    for (int address = 2; address <= 12; ++address)
        EXPECT_EQ(request(QString("10.0.0.%1").arg(address)), "200");

    // Of the seventeen requests the account keeps the newest ten, and only the last one waits.
    EXPECT_EQ(count("password_reset_requests"), 10);
    EXPECT_EQ(*database().integer("SELECT COUNT(*) FROM password_reset_requests WHERE status = 'BEKLIYOR'"),
              1);
    // Calls the dispatcher itself, because post() returns only the outcome and the request code
    // has to be read from the body.
    const ServerResponse last = dispatcher.handle({.method = "POST",
                                                   .path = "/api/password-reset/request",
                                                   .body = toJsonBytes({{"identifier", "mudur"}}),
                                                   .clientAddress = "10.0.0.13"});
    const QString code = textOf(member(tryParseJson(last.body).value_or(Json()), "request_code"));
    EXPECT_EQ(post("/api/password-reset/apply", {{"response_code", support.answer(code)}}, "10.0.0.14"),
              "200");
}

TEST_F(Logins, GuessesSentSideBySideAreLimitedLikeGuessesInTurn) {
    addTeacher({.loginCode = "1000"});
    std::vector<std::future<QString>> guesses;
    // With std::launch::async the guesses run on threads of their own and can overlap. Five may
    // reach the PIN check; the other fifteen get 429 and leave the teacher's count at 5.
    for (int guess = 0; guess < 20; ++guess)
        guesses.push_back(std::async(std::launch::async, [this] { return teacherLogin("1000", "0000"); }));
    QStringList outcomes;
    for (auto& guess : guesses)
        outcomes << guess.get();

    EXPECT_EQ(outcomes.count(wrongPin), 5);
    EXPECT_EQ(outcomes.count(tooMany), 15);
    EXPECT_EQ(teacherLock(), "5|2026-03-09T14:15:00.000");
}

TEST_F(Logins, TheFifthGuessLocksTheTeacherWhileItsPinIsStillBeingChecked) {
    addTeacher({.loginCode = "1000"});
    // Four failures leave one to the lock, and the 3000000 iterations make the PIN check slow
    // enough to look at the database while it runs.
    database().execute(
        "UPDATE staff_members SET remote_failed_login_count = 4, remote_pin_iterations = 3000000");
    auto guess = std::async(std::launch::async, RemoteUserRepository::signInTeacher, "1000", "0000");

    // The lock has to be written before the check ends, or more guesses could slip in meanwhile.
    // The wait_for(0s) below only asks whether the guess is done, and timeout means it is not. The
    // future's destructor then waits for the thread, so it does not outlive the test.
    ASSERT_TRUE(waitUntil([] { return teacherLock().startsWith("5|2026"); }));
    EXPECT_EQ(guess.wait_for(0s), std::future_status::timeout);
}

TEST_F(Logins, ATeachersLockMovesWithEveryAttemptAndEndsWithTheRightPin) {
    addTeacher({.loginCode = "1000"});
    // One failure short of the lock, the right PIN still gets in and sets the count back to 0. The
    // spaces around code and PIN do no harm.
    database().execute("UPDATE staff_members SET remote_failed_login_count = 4");
    EXPECT_EQ(teacherLogin(" 1000 ", " 2468 "), "200");
    EXPECT_EQ(teacherLock(), "0|");

    for (int attempt = 0; attempt < 5; ++attempt)
        teacherLogin("1000", "0000", "10.0.0.2");
    clock.advance(60s);
    EXPECT_EQ(teacherLogin("1000", "2468"), wrongPin);
    // The refused try counts as the sixth, although its PIN was right, and moves the end of the
    // lock by the 60s that have passed, from 14:15 to 14:16.
    EXPECT_EQ(teacherLock(), "6|2026-03-09T14:16:00.000");
    clock.advance(600s);
    EXPECT_EQ(teacherLogin("1000", "2468"), "200");
}

TEST_F(Logins, EveryRefusedTeacherHearsTheSame) {
    addTeacher({.loginCode = "1001", .pin = std::nullopt});
    addTeacher({.loginCode = "1002", .isActive = false});
    // The malformed code is tried six times from one address and still gets the 401, not the 429
    // that follows five counted failures.
    for (const char* code : {"1001", "1002", "9999", "12a4", "12a4", "12a4", "12a4", "12a4", "12a4"})
        EXPECT_EQ(teacherLogin(code, "2468"), wrongPin) << code;
}

/// The fastest of three tries: a busy machine only ever makes a try slower.
std::chrono::steady_clock::duration fastestOf(const std::function<void(int)>& attempt) {
    // Starts at the largest duration, so the first round replaces it. The round number is passed
    // on so that a try can use an address of its own.
    auto fastest = std::chrono::steady_clock::duration::max();
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        attempt(round);
        fastest = std::min(fastest, std::chrono::steady_clock::now() - start);
    }
    return fastest;
}

TEST_F(Logins, ARefusalTakesAsLongWhetherOrNotTheAccountExists) {
    addUser(AppRoles::administrator, "yonetici");
    addUser(AppRoles::director);
    addUser(AppRoles::administrator, "kilitli");
    // The passive and the locked account are later tried with the right password, so only their
    // state can refuse them.
    database().execute("UPDATE app_users SET is_active = 0 WHERE username = 'mudur'");
    database().execute(
        "UPDATE app_users SET locked_until = '2030-01-01T00:00:00' WHERE username = 'kilitli'");
    addTeacher({.loginCode = "1000"});
    addTeacher({.loginCode = "1001", .isActive = false});
    addTeacher({.loginCode = "1002"});
    database().execute(
        "UPDATE staff_members SET remote_locked_until = '2030-01-01T00:00:00' WHERE remote_login_code = '1002'");

    // The three addresses keep the limiter out: yonetici is the yardstick in three cases of three
    // rounds, which makes three failures per address, below the five that bring a 429. Teacher
    // 1000 fares the same.
    const auto address = [](int round) { return QString("10.0.1.%1").arg(round); };
    // A wrong password or PIN for a live account, which is never locked by these tries.
    const auto aWrongPassword = [&](int round) {
        database().execute("UPDATE app_users SET failed_login_count = 0 WHERE username = 'yonetici'");
        return login("yonetici", "yanlış", address(round));
    };
    const auto aWrongPin = [&](int round) {
        database().execute(
            "UPDATE staff_members SET remote_failed_login_count = 0 WHERE remote_login_code = '1000'");
        return teacherLogin("1000", "0000", address(round));
    };
    // Pairs the refusal under test with the ordinary wrong try whose duration it is measured
    // against.
    struct Case {
        const char* what;
        std::function<QString(int)> refused;
        std::function<QString(int)> likeIt;
    };
    const Case cases[] = {
        {"unknown name", [&](int round) { return login("kimse", "yanlış", address(round)); }, aWrongPassword},
        {"passive account", [&](int round) { return login("mudur", accountPassword, address(round)); },
         aWrongPassword},
        {"locked account", [&](int round) { return login("kilitli", accountPassword, address(round)); },
         aWrongPassword},
        {"unknown teacher code", [&](int round) { return teacherLogin("1009", "2468", address(round)); },
         aWrongPin},
        {"passive teacher", [&](int round) { return teacherLogin("1001", "2468", address(round)); },
         aWrongPin},
        {"locked teacher", [&](int round) { return teacherLogin("1002", "2468", address(round)); },
         aWrongPin},
    };
    for (const Case& item : cases) {
        // A refusal may be quicker, but by less than four times: if the wrong password takes 80ms,
        // it has to take more than 20ms. Expecting 401 makes sure that no quick 429 is timed
        // instead.
        const auto wrong = fastestOf([&](int round) { EXPECT_THAT(item.likeIt(round), Holds("401")); });
        const auto refused = fastestOf([&](int round) { EXPECT_THAT(item.refused(round), Holds("401")); });
        // Without the stand-in the refusal came some thirty times sooner.
        EXPECT_GT(refused * 4, wrong) << item.what;
    }
}

TEST_F(Logins, AStrangersEndlessNameDoesNotFillTheAuditTrail) {
    // The name has a million characters and the whole trail must stay below 1000, so it cannot be
    // stored in full.
    EXPECT_EQ(login(QString(1'000'000, 'a'), "x"), wrongPassword);
    EXPECT_LT(auditTrail().join("").size(), 1000);
}

using Sessions = ServerTest;

TEST_F(Sessions, ALoginAnswersItsTokenAndUser) {
    addTeacher({.loginCode = "1000"});
    // Code and PIN are sent as JSON numbers here and are accepted like the strings used elsewhere.
    const Json answer = stranger.post("/api/teacher-login", {{"teacher_code", 1000}, {"pin", 2468}}).json();

    EXPECT_TRUE(matchesWhole(textOf(answer["token"]), "[A-Za-z0-9_-]{43}"));
    EXPECT_EQ(answer["expires_in_seconds"], 1800);
    // Compared as text, which fixes the order of the keys as well as their values.
    EXPECT_EQ(toJsonText(answer["user"]),
              R"({"id":-1,"display_name":"Selin Aydın","role":"OGRETMEN","role_label":"Öğretmen"})");
    EXPECT_EQ(Caller{textOf(answer["token"])}.get("/api/me").json(), answer["user"]);
}

TEST_F(Sessions, OnlyARefreshProlongsOne) {
    FakeClock clock;
    const AppUser user = addUser(AppRoles::director);
    const Caller polling = Caller::of(user);
    const Caller refreshing = Caller::of(user);
    // A session is still valid at exactly 1800s. Both are used at that moment, but only one is
    // refreshed, so one second later the polling one is gone in spite of its request.
    clock.advance(1800s);
    EXPECT_EQ(polling.get("/api/calls").status, 200);
    EXPECT_EQ(refreshing.post("/api/session/refresh").bytes, R"({"ok":true,"expires_in_seconds":1800})");

    clock.advance(1s);
    EXPECT_EQ(polling.get("/api/me").status, 401);
    // Together with the second above this makes 1800s since the refresh, the last moment the
    // session is valid. The 401 after the logout comes at the same moment, so it is due to the
    // logout and not to age.
    clock.advance(1799s);
    EXPECT_EQ(refreshing.post("/api/logout").status, 200);
    EXPECT_EQ(refreshing.post("/api/session/refresh").status, 401);
}

TEST_F(Sessions, AChangeOfTheUserEndsOneForGood) {
    for (const std::string change : {"is_active = 0", "must_change_password = 1", "role = 'YONETICI'",
                                     "password_changed_at = '2030-01-01T00:00:00.000'"}) {
        // The change doubles as the username, which keeps the names of the four accounts apart.
        const AppUser user = addUser(AppRoles::director, QString::fromStdString(change));
        const Caller caller = Caller::of(user);
        EXPECT_EQ(caller.get("/api/me").status, 200);
        database().execute("UPDATE app_users SET " + change + " WHERE id = ?", {user.id});
        EXPECT_EQ(caller.get("/api/me").status, 401) << change;
    }

    const Caller teacher = Caller::ofTeacher(addTeacher());
    database().execute("UPDATE staff_members SET is_active = 0");
    EXPECT_EQ(teacher.get("/api/me").status, 401);
    // Making the teacher active again does not revive the session, so a new login is needed.
    database().execute("UPDATE staff_members SET is_active = 1");
    EXPECT_EQ(teacher.get("/api/me").status, 401);
}

TEST_F(Sessions, ATeachersSessionEndsWithANewPinOrLoginCode) {
    signIn();
    const Id teacherId = addTeacher({.loginCode = "1000"});
    const auto saveTeacher = [teacherId](const QString& pin) {
        AdminRepository().saveStaff({.id = teacherId, .firstName = "Selin", .lastName = "Aydın", .pin = pin});
    };
    // The status of a poll after the change, from a session opened before it.
    const auto pollAfter = [teacherId](const std::function<void()>& change) {
        const Caller teacher = Caller::ofTeacher(teacherId);
        EXPECT_EQ(teacher.get("/api/calls").status, 200);
        change();
        return teacher.get("/api/calls").status;
    };

    // Saving with an empty PIN leaves the session alone. Saving "2468" ends it, even though that
    // is the PIN the teacher already has.
    EXPECT_EQ(pollAfter([&] { saveTeacher(""); }), 200);
    EXPECT_EQ(pollAfter([&] { saveTeacher("2468"); }), 401);
    EXPECT_EQ(pollAfter([] { database().execute("UPDATE staff_members SET remote_login_code = '1001'"); }),
              401);
    EXPECT_EQ(pollAfter([&] { saveTeacher("1357"); }), 401);
    EXPECT_EQ(stranger.post("/api/teacher-login", {{"teacher_code", "1001"}, {"pin", "1357"}}).status, 200);
}

TEST_F(Sessions, UnreadableBodiesGetTheirRoutesAnswerAndWriteNothing) {
    // An object with 150,001 keys. It stands beside deep nesting and long arrays among the bodies
    // that must be refused, not only those with broken syntax.
    QByteArray wideObject = "{";
    for (int key = 0; key < 150'000; ++key)
        wideObject += '"' + QByteArray::number(key) + "\":0,";
    wideObject += "\"last\":0}";
    const char* unreadable = "400 İstek içeriği geçersiz.";
    // The same fault gets different answers by route: "[]" is a 400 at the login but the usual
    // wrong PIN at the teacher's login, and what cannot be read at all is a 500 at both, while the
    // reset routes answer 400.
    const std::tuple<const char*, QByteArray, const char*> cases[] = {
        {"/api/login", "[]", "400 Giriş bilgileri geçersiz."},
        {"/api/login", "{", failed},
        {"/api/teacher-login", "[]", wrongPin},
        {"/api/teacher-login", "{\"pin\":\"\xff\"}", failed},
        {"/api/password-reset/request", "", unreadable},
        {"/api/password-reset/apply", QByteArray(500'000, '['), unreadable},
        {"/api/password-reset/apply", wideObject, unreadable},
        {"/api/password-reset/apply", "[" + QByteArray("{},").repeated(650'000) + "{}]", unreadable},
        {"/api/login", "[" + QByteArray("[],").repeated(650'000) + "[]]", failed},
    };
    for (const auto& [path, body, outcome] : cases)
        EXPECT_EQ(stranger.send("POST", path, body).outcome(), outcome)
            << path << body.left(20).toStdString();

    EXPECT_EQ(count("audit_logs"), 0);
    // Three rows expect the 500, and only those reach the error log; the 400 and 401 answers leave
    // no entry.
    EXPECT_EQ(errorLog().count("YEREL_SUNUCU_ISTEK"), 3);
    EXPECT_THAT(errorLog(), Holds("POST /api/teacher-login"));
}

TEST_F(Sessions, APasswordIsResetFromAnotherPc) {
    const SupportDesk support;
    // Signed in before the reset, to see below that the reset ends a session that is already open.
    const Caller director = callerWith(AppRoles::director);
    EXPECT_EQ(stranger.post("/api/password-reset/request", {{"identifier", "kimse"}}).outcome(),
              "400 Bu bilgiyle eşleşen aktif kullanıcı hesabı bulunamadı.");

    const Json request = stranger.post("/api/password-reset/request", {{"identifier", "mudur"}}).json();
    EXPECT_EQ(request["username"], "mudur");
    EXPECT_GT(Timestamp::parse(textOf(request["expires_at"])), Clock::now());
    // The response is kept because it is sent twice: the first use changes the account, and the
    // second gets 400, as a response code works only once.
    const Json response = {{"response_code", support.answer(textOf(request["request_code"]))}};

    EXPECT_EQ(stranger.post("/api/password-reset/apply", response).json(),
              Json({{"username", SupportDesk::newUsername}}));
    EXPECT_EQ(stranger.post("/api/password-reset/apply", response).status, 400);
    EXPECT_EQ(director.get("/api/me").status, 401);
}

} // namespace
} // namespace merovia::test
