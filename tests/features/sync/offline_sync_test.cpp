/*
 * Runs the sync service and its screen against a scripted call computer that the service finds
 * through a discovery responder. The fixture's answer function checks the login, then the token,
 * and then serves the snapshot or judges an event by its school number. Tests steer it through the
 * fixture's fields, fill the outbox with queue, and read the outcome from the result, the tables
 * or the screen.
 */
#include "features/discovery/domain/server_identity.h"
#include "features/discovery/services/local_server_discovery_responder.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/sync/presentation/offline_sync_screen.h"
#include "features/sync/services/background_sync.h"
#include "features/sync/services/offline_sync_service.h"
#include "support/school_data.h"
#include "support/screen_test.h"
#include "support/scripted_server.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;
using testing::Not;
using Outbox = OfflineSyncQueueService;
using Request = ScriptedServer::Request;

/// An offline PC, and a call computer that answers each event as its school number says.
class OfflineSync : public ScreenTest {
protected:
    OfflineSync() {
        qputenv("MEROVIA_ROLE", "yonetim");
        // The server is up before the responder starts, so a discovery cannot lead to a port that
        // nobody serves.
        callComputer.emplace([this](const Request& request) { return answer(request); }, localServerPort);
        responder.start("192.168.77.10");
    }

    QByteArray answer(const Request& request) const {
        const Json body = tryParseJson(request.body).value_or(Json());
        if (request.line() == "POST /api/login") {
            // The right password ends in a space, so one that is trimmed on its way is refused
            // with 401.
            const bool isRight = member(body, "password") == (hasNewPassword ? "yeni" : "doğru ");
            return ScriptedServer::answer(isRight ? 200 : 401, R"({"token": "T"})");
        }
        if (!request.head.contains("Authorization: Bearer T"))
            return ScriptedServer::answer(401, "{}");
        if (request.line() == "GET /api/offline-sync/snapshot") {
            // Runs while the sync waits for its snapshot, which lets a test change the tables in
            // the middle of a run.
            if (duringSnapshot)
                duringSnapshot();
            // An empty list is valid JSON but no snapshot object, and the service has to report
            // that it got no data.
            return ScriptedServer::answer(200, hasSnapshot ? snapshot : "[]");
        }
        // The keys are school numbers. The empty answer of "kopuk" ends the connection without a
        // reply, and numbers that are not listed, such as "1", are accepted.
        const std::map<QString, QByteArray> refusals = {
            {"eski",
             ScriptedServer::answer(200, R"({"ok": false, "conflict": true, "message": "Daha yeni."})")},
            {"hatalı", ScriptedServer::answer(400, R"({"error": "PIN yok."})")},
            {"çöp", ScriptedServer::answer(200, "<html>")},
            {"boş", ScriptedServer::answer(200, "{}")},
            {"kopuk", {}},
        };
        const auto refusal = refusals.find(textOf(member(body, "school_no")));
        return refusal == refusals.end() ? ScriptedServer::answer(200, R"({"ok": true})") : refusal->second;
    }

    static void queue(const QStringList& schoolNumbers) {
        for (const QString& schoolNo : schoolNumbers)
            Outbox::enqueueStudent({.schoolNo = schoolNo});
    }

    size_t logins() const { return callComputer->requests("POST /api/login").size(); }

    std::atomic<bool> hasNewPassword = false;
    std::atomic<bool> hasSnapshot = true;
    QByteArray snapshot = "{}";
    std::function<void()> duringSnapshot;
    std::optional<ScriptedServer> callComputer;
    // Declared after callComputer, so it is destroyed before the server it points to.
    LocalServerDiscoveryResponder responder;
};

TEST_F(OfflineSync, EachAnswerIsRecordedAndOnlyFailedEventsAreSentAgain) {
    queue({"1", "eski", "hatalı", "çöp", "boş", "kopuk", "2"});
    const OfflineSyncResult result = OfflineSyncService::syncNow(" mudur ", "doğru ");
    // Of seven events "1" and "2" are accepted, "eski" is a conflict, and the other four fail.
    EXPECT_EQ(std::tuple(result.synced, result.conflicts, result.failed), std::tuple(2, 1, 4));

    // The second run ends in an error for want of a snapshot, yet its events were sent: the four
    // failed ones reach 2 attempts, while the conflict stays at 1 and the accepted ones at 0.
    hasSnapshot = false;
    EXPECT_EQ(messageOf(OfflineSyncService::syncSavedCredentials),
              "Çağrı bilgisayarındaki güncel veriler alınamadı.");
    EXPECT_THAT(database().query("SELECT status || ' ' || attempts || ' ' || IFNULL(last_error, '-') AS line "
                                 "FROM offline_sync_outbox ORDER BY rowid",
                                 {}, [](const Row& row) { return row.text("line"); }),
                testing::ElementsAre("ESLESTI 0 -", "CAKISMA 1 Daha yeni.", "HATA 2 PIN yok.",
                                     "HATA 2 Sunucu geçersiz yanıt verdi.", "HATA 2 Aktarım reddedildi.",
                                     "HATA 2 Bağlantı, yanıt tamamlanmadan kesildi.", "ESLESTI 0 -"));
}

TEST_F(OfflineSync, APupilSavedWhileARunIsUnderWayKeepsTheSaveUntilItsEventIsSent) {
    addStudent({.firstName = "Eski", .schoolNo = "42"});
    addStudent({.firstName = "Eski", .schoolNo = "43"});
    snapshot = R"({"students": [
        {"school_no": "42", "first_name": "Eski", "last_name": "Aksoy", "updated_at": "2026-03-01T09:00:00Z"},
        {"school_no": "43", "first_name": "Sunucu", "last_name": "Aksoy", "updated_at": "2026-03-01T09:00:00Z"}]})";
    // The save falls between the snapshot request and its answer. The answer still holds the older
    // "Eski" for pupil 42 and must not overwrite the newer name.
    duringSnapshot = [] {
        database().execute("UPDATE students SET first_name = 'Yeni', updated_at = '2026-03-02T10:00:00.000' "
                           "WHERE school_no = '42'");
        Outbox::enqueueStudent({.schoolNo = "42", .firstName = "Yeni"});
    };
    queue({"43"});
    OfflineSyncService::syncNow("mudur", "doğru ");

    EXPECT_EQ(database().text(
                  "SELECT GROUP_CONCAT(first_name, ' ') FROM (SELECT first_name FROM students ORDER BY id)"),
              "Yeni Sunucu");
    // The event queued during the run is still waiting. That of pupil 43 was sent, so 43 could
    // take the server's name.
    EXPECT_EQ(Outbox::pendingCount(), 1);
}

TEST_F(OfflineSync, TheBackgroundRunWaitsForEventsAndGivesUpARefusedPassword) {
    // This login saves the credentials that the background run uses, and it is the one login
    // counted below.
    OfflineSyncService::syncNow("mudur", "doğru ");
    periods().offlineSync = 20ms;
    {
        // The scope destroys centre before the direct calls further down.
        QObject centre;
        startBackgroundSync(&centre);
        settle();
        // Several periods of 20 ms may have passed, but with an empty outbox there was no further
        // login.
        EXPECT_EQ(logins(), 1u);
        queue({"1"});
        EXPECT_TRUE(waitUntil([] { return Outbox::pendingCount() == 0; }));
    }
    settle();

    EXPECT_THROW(OfflineSyncService::syncNow("mudur", "yanlış"), StateError);
    EXPECT_TRUE(OfflineSyncService::syncSavedCredentials()) << "a slip of the hand is not the saved password";
    // Now the saved password itself is refused. The first call throws and gives the password up,
    // so the next one has nothing to try and returns false until a successful syncNow saves a new
    // one.
    hasNewPassword = true;
    EXPECT_THROW(OfflineSyncService::syncSavedCredentials(), StateError);
    EXPECT_FALSE(OfflineSyncService::syncSavedCredentials());
    OfflineSyncService::syncNow("mudur", "yeni");
    EXPECT_TRUE(OfflineSyncService::syncSavedCredentials());
}

TEST_F(OfflineSync, TheScreenCountsSendsAndTellsWhatWentWrong) {
    // Pupil 9 has a time that cannot be read and is skipped, while pupil 8 must still arrive.
    snapshot =
        R"({"students": [{"school_no": "9", "first_name": "Ece", "last_name": "Aksoy", "updated_at": "dün"},
                                {"school_no": "8", "first_name": "Can", "last_name": "Er", "updated_at": "2026-03-01T09:00:00Z"}]})";
    queue({"1", "eski"});
    show<OfflineSyncScreen>();
    click("Şimdi Eşleştir");
    EXPECT_THAT(shownText(),
                Holds("2 işlem eşleşme bekliyor\nÇağrı bilgisayarı kullanıcı adı ve şifresini girin."));
    type("Çağrı bilgisayarı yönetici kullanıcı adı", "mudur");
    // The line break submits the form.
    type("Çağrı bilgisayarı yönetici şifresi", "yanlış\n");
    EXPECT_THAT(shownText(), Holds("Çağrı bilgisayarında yönetim girişi doğrulanamadı."));
    // A refused login must not leave its user name behind as a saved one.
    EXPECT_EQ(OfflineSyncService::savedUsername(), "");

    type("Çağrı bilgisayarı yönetici şifresi", "doğru \n");
    // Nothing waits, but one change did not reach the call computer, and the screen names it.
    EXPECT_THAT(shownText(), Holds("1 işlem çakışma nedeniyle çağrı bilgisayarına aktarılmadı\n"
                                   "Sunucu 192.168.77.10:8787 • 1 kayıt eşleşti • 1 çakışma • 0 hata"));
    EXPECT_THAT(shownText(), Not(Holds("Tüm çevrimdışı işlemler eşleşti")));
    EXPECT_THAT(shownText(), Holds("Kontrol gerekli: 1 çakışma, 0 aktarım hatası."));
    EXPECT_THAT(rows(), ElementsAre("Öğrenci • Okul no eski\nÇakışma: Daha yeni."));
    const char* skipped =
        "Çağrı bilgisayarından gelen 1 öğrenci kaydı, zamanı okunamadığı için son eşleştirmede atlandı; diğer veriler alındı.";
    EXPECT_THAT(shownText(), Holds(skipped));
    EXPECT_EQ(count("students WHERE school_no = '8'"), 1);
    EXPECT_EQ(field("Çağrı bilgisayarı yönetici şifresi")->value(), "");
    // A conflict is not sent again, so nothing is waiting and there is nothing to press the button
    // for.
    EXPECT_FALSE(button("Şimdi Eşleştir")->isEnabled());
    screenshot("sync-done");

    // Both go, so the message has to be that no call computer was found, not that a connection
    // failed.
    responder.stop();
    callComputer.reset();
    queue({"2"});
    // A new screen, in which just the password is typed: the user name comes from the saved
    // credentials.
    show<OfflineSyncScreen>();
    type("Çağrı bilgisayarı yönetici şifresi", "doğru \n");
    EXPECT_THAT(shownText(), Holds("1 işlem eşleşme bekliyor\nÇağrı bilgisayarı okul ağında bulunamadı."));
    // The failed run applied no snapshot, so the notice about the last applied one still stands.
    EXPECT_THAT(shownText(), Holds(skipped));
    screenshot("sync-waiting");
}

} // namespace
} // namespace merovia::test
