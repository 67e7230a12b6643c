/*
 * Drives a RemoteSession through sign-in, polling, alerts, lost connections and reconnects against
 * a scripted HTTP server, and checks what the session reports and what it sent. The fixture
 * scripts a healthy server and a remembered teacher; a test then changes answers, calls start()
 * and waits until polling has picked the change up. Sounds and announcements go into one list in
 * the order they happen, and alertsAfter() empties it, so an expectation covers just what came
 * since the last one. A fake clock moves the time of day by hours, while the polling periods stay
 * a few real milliseconds long.
 */
#include "core/runtime/periods.h"
#include "features/remote/services/remote_session.h"
#include "support/scripted_server.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Routes are keys into the scripted answers: method and path, without a query string.
constexpr const char* health = "GET /api/health";
constexpr const char* teacherLogin = "POST /api/teacher-login";
constexpr const char* calls = "GET /api/calls";
constexpr const char* messages = "GET /api/messages";
constexpr const char* refresh = "POST /api/session/refresh";

/// A session without a screen, against a server whose answers the test changes as it goes.
class Session : public SchoolTest {
protected:
    Session() {
        // Periods this short let a test watch several polls in a fraction of a second. A test that
        // needs another period sets it before start().
        periods().callPoll = 15ms;
        periods().reconnectWatchdog = 15ms;
        answer(health, 200, R"({"status": "ok", "version": "0.6.60+89", "release_name": "Vozi Didevada"})");
        answer(teacherLogin, 200, R"({"token": "T", "user": {"role": "OGRETMEN"}})");
        answer("POST /api/login", 200, R"({"token": "T", "user": {"role": "MUDUR"}})");
        answer("GET /api/students", 200, R"({"students": []})");
        answer(messages, 200, "{}");
        openCalls({});
        ClientStore::rememberServer(server.address());
        ClientStore::rememberTeacher({"1000", "2468"});
    }

    void answer(const QString& route, int status, const QByteArray& body) {
        // The server's callback reads the answers under this same mutex, so a test can replace one
        // while the session is polling.
        const std::lock_guard lock(mutex_);
        answers_[route] = ScriptedServer::answer(status, body);
    }

    /// Waiting calls, the second ones made after the call computer was restored from a backup. A call is
    /// numbered anew then, but made at another time.
    void openCalls(const std::vector<int>& ids, const std::vector<int>& idsAfterRestore = {}) {
        Json rows = Json::array();
        const auto add = [&rows](int id, int hour) {
            // The minute comes from the id and the hour from the caller: call 40 is made at 10:40
            // before the restore and at 11:40 after it, so the number is the same and the time is
            // not.
            const QString calledAt =
                QString("2026-03-09T%1:%2:00.000").arg(hour).arg(id % 60, 2, 10, QChar('0'));
            rows.push_back({{"id", id}, {"called_at", calledAt}, {"status", "EKRANDA_GOSTERILDI"}});
        };
        for (const int id : ids)
            add(id, 10);
        for (const int id : idsAfterRestore)
            add(id, 11);
        answer(calls, 200, toJsonBytes({{"calls", rows}}));
    }

    void start(ClientMode mode = ClientMode::TeacherModule) {
        // A second start() destroys the running session and builds a new one, like a restarted
        // client; the server and ClientStore keep what they hold. The listener turns alerts into
        // text, so "sound", "4" means one sound and then the announcement of call 4. A failure
        // passed to onFailure fails the test.
        session.emplace(
            mode, RemoteSession::Listener{
                      .onChanged = [] {},
                      .onFeedReplaced = [] {},
                      .playSound = [this] { alerts << "sound"; },
                      .announce = [this](const RemoteCall& call) { alerts << QString::number(call.id); },
                      .onFailure = [](const Failure& failure) { ADD_FAILURE() << failure.message(); },
                  });
        settle();
    }

    size_t asked(const QString& route) const { return server.requests(route).size(); }

    /// Lets the session ask a few more times, so that it has certainly seen the present answer.
    void letItAsk(const QString& route) {
        const size_t wanted = asked(route) + 3;
        // A failed ASSERT leaves this helper only, so after a timeout the failure is recorded and
        // the calling test goes on.
        ASSERT_TRUE(waitUntil([&] { return asked(route) >= wanted; })) << route;
        settle();
    }

    QStringList alertsAfter(const QString& route) {
        letItAsk(route);
        // Hands over the gathered alerts and leaves an empty list for the next step.
        return std::exchange(alerts, {});
    }

private:
    // Declared before the server, whose callback uses both members: they exist before it can be
    // called and outlive it. The session comes last in the class, so it is destroyed first, while
    // the server and the alert list its listener writes to are still there.
    std::mutex mutex_;
    std::map<QString, QByteArray> answers_;

protected:
    FakeClock clock;
    ScriptedServer server{[this](const ScriptedServer::Request& request) {
        const std::lock_guard lock(mutex_);
        // Cuts the query off before the lookup. A route without a scripted answer yields an empty
        // byte array.
        return answers_[request.line().section('?', 0, 0)];
    }};
    QStringList alerts;
    std::optional<RemoteSession> session;
};

TEST_F(Session, OnlyCallsThatArriveLaterAndWithinTheHoursAlertAndEachOnce) {
    openCalls({1, 2});
    start();
    EXPECT_THAT(alertsAfter(calls), IsEmpty());
    // Calls 3 and 4 arrive together and give one sound and one announcement, that of the newest.
    // Calls 1 and 2 were waiting at the start and stay silent.
    openCalls({1, 2, 3, 4});
    EXPECT_THAT(alertsAfter(calls), ElementsAre("sound", "4"));
    openCalls({1});
    EXPECT_THAT(alertsAfter(calls), IsEmpty());

    // With the sound off, the announcement still comes.
    session->saveNotificationSettings({.sound = false});
    openCalls({1, 5});
    EXPECT_THAT(alertsAfter(calls), ElementsAre("5"));

    // Call 6 is first seen outside the notification hours. It counts as seen from then on, so it
    // is not announced late after the next sixteen hours either.
    clock.advance(3h);
    openCalls({1, 5, 6});
    EXPECT_THAT(alertsAfter(calls), IsEmpty());
    clock.advance(16h);
    EXPECT_THAT(alertsAfter(calls), IsEmpty());
}

TEST_F(Session, WaitingCallsAreRemindedOfBySoundAlone) {
    periods().pendingCallReminder = 5ms;
    start();
    EXPECT_THAT(alertsAfter(calls), IsEmpty());
    clock.advance(3h);
    openCalls({1});
    EXPECT_THAT(alertsAfter(calls), IsEmpty());
    // Back within the hours, the call that arrived silently is now due for reminders. Waiting for
    // two alerts shows that the reminder repeats, and the absence of "1" that it never announces
    // the call.
    clock.advance(-3h);
    ASSERT_TRUE(waitUntil([this] { return alerts.size() > 1; }));
    EXPECT_THAT(alerts, testing::Each("sound"));
}

TEST_F(Session, AnUnreadMessageSoundsOncePerReminderWhateverTheHours) {
    ClientStore::saveNotificationSettings({.enabled = false});
    // The count found at the first poll is the starting point and makes no sound; the rise from 1
    // to 2 does, even with notifications disabled.
    answer(messages, 200, R"({"messages": [{"id": 1, "reminder_count": 1}]})");
    start();
    EXPECT_THAT(alertsAfter(messages), IsEmpty());
    answer(messages, 200, R"({"messages": [{"id": 1, "reminder_count": 2}]})");
    EXPECT_THAT(alertsAfter(messages), ElementsAre("sound"));
    // Message 2 has been read already and message 1 still has count 2, so neither gives a reason
    // to sound.
    answer(messages, 200, R"({"messages": [{"id": 2, "read_at": "2026"}, {"id": 1, "reminder_count": 2}]})");
    EXPECT_THAT(alertsAfter(messages), IsEmpty());
    // An answer that is not JSON leaves the last good messages in place, hence the unread count of
    // 1 below.
    answer(messages, 200, "<html>");
    EXPECT_THAT(alertsAfter(messages), IsEmpty());
    EXPECT_EQ(session->feed()->unreadCount(), 1);
}

TEST_F(Session, ARefusedPinIsNotTriedAgainUntilSomeoneSignsInByHand) {
    answer(teacherLogin, 401, R"({"error": "Öğretmen kodu veya PIN hatalı."})");
    start();
    letItAsk(health);
    EXPECT_EQ(session->error(), "Öğretmen kodu veya PIN hatalı.");
    // The new session finds the refusal of the earlier one and does not send the stored PIN: the
    // login route has been asked once over both starts.
    start();
    letItAsk(health);
    EXPECT_EQ(asked(teacherLogin), 1u);

    answer(teacherLogin, 200, R"({"token": "T", "user": {"role": "OGRETMEN"}})");
    session->form().secret.type("1357");
    session->login();
    settle();
    // After the sign-in by hand, the session comes back from a logout by itself, and it does so
    // with the newly typed PIN, not the remembered 2468.
    session->logout();
    ASSERT_TRUE(waitUntil([this] { return session->feed(); }));
    EXPECT_EQ(server.requests(teacherLogin).back().body, R"({"teacher_code":"1000","pin":"1357"})");
}

TEST_F(Session, AReconnectLeavesAloneWhatIsBeingTypedButNotAnAbandonedForm) {
    start();
    session->logout();
    // A half-typed code holds the automatic sign-in back, and the remembered PIN is not filled in
    // beside it. Once the form has been left alone for a minute, the reconnect goes ahead.
    session->form().account.type("10");
    letItAsk(health);
    EXPECT_FALSE(session->feed());
    EXPECT_EQ(session->form().account.text(), "10");
    EXPECT_EQ(session->form().secret.text(), "");

    clock.advance(1min);
    EXPECT_TRUE(waitUntil([this] { return session->feed(); }));
}

TEST_F(Session, OnlyTheTeacherModuleRepairsALostSession) {
    periods().sessionRefresh = 15ms;
    // Three ways to lose a session: the refresh is refused, the calls are refused, or the calls
    // come with status 200 but as an array instead of an object. The logins are counted after
    // start(), so its own sign-in cannot pass for the repair.
    for (const auto& [route, status] : {std::pair(refresh, 401), {calls, 401}, {calls, 200}}) {
        start();
        const size_t logins = asked(teacherLogin);
        answer(route, status, "[]");
        EXPECT_TRUE(waitUntil([&] { return asked(teacherLogin) > logins; })) << route << status;
        answer(refresh, 200, "{}");
        openCalls({});
    }

    // In this mode the same refusal leaves the feed in place but disconnected, and no second login
    // is sent.
    start(ClientMode::RemoteManagement);
    session->form().account.type(" mudur ");
    session->form().secret.type("şifre ");
    session->login();
    answer(calls, 401, "{}");
    letItAsk(calls);
    EXPECT_FALSE(session->feed()->isConnected());
    ASSERT_EQ(asked("POST /api/login"), 1u);
    // The account name is trimmed, while the password keeps its trailing space.
    EXPECT_EQ(server.requests("POST /api/login").back().body, R"({"username":"mudur","password":"şifre "})");
}

TEST_F(Session, ACallMadeWhileTheServerRestartedStillAlerts) {
    start();
    openCalls({1});
    EXPECT_THAT(alertsAfter(calls), ElementsAre("sound", "1"));

    // The restarted server has forgotten the session and is not yet ready for a new one.
    answer(teacherLogin, 503, "{}");
    answer(calls, 401, "{}");
    const size_t logins = asked(teacherLogin);
    // Waiting for a login attempt makes sure the session has noticed the loss before call 2
    // appears.
    ASSERT_TRUE(waitUntil([&] { return asked(teacherLogin) > logins; }));
    openCalls({1, 2});
    answer(teacherLogin, 200, R"({"token": "T", "user": {"role": "OGRETMEN"}})");
    EXPECT_TRUE(waitUntil([&] {
        letItAsk(calls);
        return alerts.contains("2");
    }));
    // Call 1 was announced before the loss, and what has been seen survives the new sign-in.
    EXPECT_FALSE(alerts.contains("1"));
}

TEST_F(Session, CallsNumberedAgainAfterARestoreAlertOnce) {
    openCalls({40});
    start();
    openCalls({40, 41, 42});
    EXPECT_THAT(alertsAfter(calls), ElementsAre("sound", "42"));

    // The call computer starts again on a backup taken after call 39, without the session.
    answer(calls, 401, "{}");
    const size_t logins = asked(teacherLogin);
    ASSERT_TRUE(waitUntil([&] { return asked(teacherLogin) > logins; }));
    openCalls({});
    EXPECT_THAT(alertsAfter(calls), IsEmpty());
    // Number 40 was seen before the restore, but these calls were made an hour later, so they
    // count as new. The same list a second time stays silent.
    openCalls({}, {40, 41});
    EXPECT_THAT(alertsAfter(calls), ElementsAre("sound", "41"));
    openCalls({}, {40, 41});
    EXPECT_THAT(alertsAfter(calls), IsEmpty());
}

TEST_F(Session, EachFailedSignInHasItsMessage) {
    // Keeps the automatic reconnect from coming between a failed attempt and the check of its
    // message.
    periods().reconnectWatchdog = 1h;
    start();
    // Submits the form and returns the resulting error, or "signed in", so that an unexpected
    // success shows up as a plain mismatch.
    const auto errorOf = [this](const QString& address, const QString& code = "1000") {
        session->form().server.type(address);
        session->form().account.type(code);
        session->form().secret.type("2468");
        session->login();
        settle();
        return session->feed() ? "signed in" : session->error();
    };
    EXPECT_EQ(errorOf(" "), "Sunucu adresini girin.");
    EXPECT_EQ(errorOf(server.address(), "100"), "Öğretmen kodu ve 4 haneli PIN’i girin.");
    EXPECT_THAT(errorOf("127.0.0.1:1"), Holds("Sunucuya ulaşılamadı."));
    // The login itself succeeds here, but an answer without the student list still fails the
    // sign-in.
    answer("GET /api/students", 200, "{}");
    EXPECT_EQ(errorOf(server.address()), "Öğrenci listesi alınamadı.");

    // Status 200 throughout, so the body alone decides the message: a role that does not fit, a
    // token that is a number, an array, and no JSON at all. The student route still answers "{}",
    // which shows that the login answer is judged first.
    const std::pair<const char*, const char*> garbage[] = {
        {R"({"token": "T", "user": {"role": "MUDUR"}})",
         "Bu bilgisayarda yalnızca öğretmen hesabı kullanılabilir."},
        {R"({"token": 5, "user": {}})", "Bağlantı güvenli biçimde tamamlanamadı."},
        {"[]", "Giriş yapılamadı."},
        {"<html>", "Sunucu geçersiz yanıt verdi."},
    };
    for (const auto& [body, message] : garbage) {
        answer(teacherLogin, 200, body);
        EXPECT_EQ(errorOf(server.address()), message);
    }
}

TEST_F(Session, AnAddressIsForgottenOnlyWhenNothingAnswersThere) {
    // This server answers but is not accepted, so its address is kept. Only the 503 below makes
    // the client forget it.
    answer(health, 200, R"({"status": "ok", "version": "0.5"})");
    EXPECT_FALSE(knownServerIsReady(server.address()));
    EXPECT_EQ(ClientStore::server(), server.address());
    answer(health, 503, "{}");
    EXPECT_FALSE(knownServerIsReady(server.address()));
    // Three requests for two checks: one of them asked a second time before it gave its verdict.
    EXPECT_EQ(asked(health), 3u);
    EXPECT_FALSE(ClientStore::server());
}

} // namespace
} // namespace merovia::test
