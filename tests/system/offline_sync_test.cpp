#include "base/clock.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "features/finance/data/fee_store.h"
#include "features/finance/services/fee_desk.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/sync/services/offline_sync_service.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "support/test.h"

#include <QDir>
#include <QThread>

#include <future>

#include <sys/syscall.h>

namespace merovia::test {
namespace {

using Outbox = OfflineSyncQueueService;

constexpr const char* year = "2025-2026";

/// This PC works offline; the call computer runs on a second PC, behind a cable that the test pulls.
class OfflinePc : public SchoolTest {
protected:
    OfflinePc() {
        // The call computer's own installation knows Elif, with a fee account, and its director.
        qputenv("MEROVIA_HOME", callComputerHome.toUtf8());
        ApplicationPaths::forgetRoot();
        addUser(AppRoles::director);
        const Id elif = addStudent({.firstName = "Elif", .schoolNo = "101"}).id;
        FeeStore::storeAccount({elif, year, {.annualFeeCents = 100'000}, {}, {}, utcNow()});
        DatabaseService::instance().close();

        qputenv("MEROVIA_HOME", path("school").toUtf8());
        ApplicationPaths::forgetRoot();
        qputenv("MEROVIA_ROLE", "yonetim");
        signIn();
        addStudent({.firstName = "Elif", .schoolNo = "101"});

        desk.environment.insert("MEROVIA_HOME", callComputerHome);
        desk.environment.remove("MEROVIA_ROLE");
        program = desk.launch({"--cagri-ekrani"});
        desk.waitForWindow(titles::callScreen);
        callComputer_.emplace(callComputerHome + "/data/database/merovia.db", Database::Access::ReadWrite);
        // The call computer writes as it pleases, and on a busy machine slowly: wait for it as the program
        // does, and longer.
        callComputer().execute("PRAGMA busy_timeout = 60000");
    }

    ~OfflinePc() override {
        program->terminate();
        EXPECT_EQ(program->waitForExit(), 0);
    }

    Database& callComputer() { return *callComputer_; }

    static QString utcNow() { return Clock::now().toUtc().toIso(); }

    static OfflineSyncResult sync() { return OfflineSyncService::syncNow("mudur", accountPassword); }

    QString statusOf(const QString& eventId) const {
        return database()
            .text("SELECT status FROM offline_sync_outbox WHERE event_id = ?", {eventId})
            .value_or("");
    }

    qint64 onCallComputer(const std::string& tableAndCondition) {
        return callComputer().integer("SELECT COUNT(*) FROM " + tableAndCondition).value();
    }

    /// Whether the call computer waits for a lock that this test holds. SQLite waits by sleeping between its
    /// tries, and no other thread of the call computer sleeps that way: they wait for events.
    bool callComputerWaitsForTheDatabase() const {
        const QDir threads(QString("/proc/%1/task").arg(program->processId()));
        for (const QString& thread : threads.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile call(threads.filePath(thread + "/syscall"));
            const QByteArray number =
                call.open(QIODevice::ReadOnly) ? call.readAll().split(' ').value(0) : "";
            if (number == QByteArray::number(SYS_nanosleep) ||
                number == QByteArray::number(SYS_clock_nanosleep))
                return true;
        }
        return false;
    }

    bool isApplied(const QString& eventId) {
        return callComputer().integer("SELECT COUNT(*) FROM processed_sync_events WHERE event_id = ?",
                                      {eventId}) == 1;
    }

    /// A run in which the call computer applies the first pending event, and its answer is lost in the cable:
    /// the PC gives up on it, and the rest of the run goes on once the cable is back.
    OfflineSyncResult syncLosingTheFirstAnswer() {
        const QString eventId = textOf(member(Outbox::pendingPayloads().front(), "event_id"));
        const qint64 signIns = onCallComputer("audit_logs WHERE action = 'GIRIS_BASARILI'");
        auto run = std::async(std::launch::async, [] { return sync(); });

        // Once it has signed in, the call computer waits for this lock before it can store the event.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (onCallComputer("audit_logs WHERE action = 'GIRIS_BASARILI'") == signIns) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "no sign-in";
                break;
            }
        }
        callComputer().executeScript("BEGIN IMMEDIATE");
        EXPECT_FALSE(isApplied(eventId)) << "the event was stored before the cable could be pulled";
        // Pulled once the event has arrived, so that the call computer stores it and only its answer is lost.
        EXPECT_TRUE(waitUntil([&] { return callComputerWaitsForTheDatabase(); }, 60s))
            << "the event never came";
        otherPc.setCablePlugged(false);
        callComputer().executeScript("ROLLBACK");

        EXPECT_TRUE(waitUntil([&] { return isApplied(eventId); }));
        EXPECT_TRUE(waitUntil([&] { return statusOf(eventId) == "HATA"; }, 60s));
        otherPc.setCablePlugged(true);
        return run.get();
    }

    QString callComputerHome = path("call-computer");
    SecondPc otherPc;
    Desktop desk{&otherPc};
    std::unique_ptr<Child> program;
    std::optional<Database> callComputer_;
};

TEST_F(OfflinePc, CatchesUpWithEachChangeAppliedOnceWhateverTheCableDoes) {
    otherPc.setCablePlugged(false);
    const Student deniz = addStudent({.firstName = "Deniz", .lastName = "Kaya", .schoolNo = "205"});
    Outbox::enqueueStudent({.schoolNo = "205",
                            .firstName = "Deniz",
                            .lastName = "Kaya",
                            .className = "3",
                            .branchName = "A",
                            .guardianName = "Zeynep Kaya",
                            .guardianPhone = "+905320000000",
                            .pin = "4826",
                            .updatedAt = Clock::now()});
    EXPECT_THAT(messageOf([] { sync(); }), Holds("Çağrı bilgisayarı okul ağında bulunamadı."));
    EXPECT_EQ(Outbox::pendingCount(), 1);

    otherPc.setCablePlugged(true);
    EXPECT_EQ(syncLosingTheFirstAnswer().failed, 1);
    EXPECT_EQ(sync().synced, 1);
    EXPECT_EQ(onCallComputer("students WHERE school_no = '205'"), 1);

    otherPc.setCablePlugged(false);
    const FeeDesk desk205("Okul", {.schoolNo = "205", .firstName = "Deniz", .lastName = "Kaya"});
    // Each saved over the account as the dialog read it: Deniz's is new, Elif's came with the last snapshot.
    desk205.saveAccount({deniz.id, year, {.annualFeeCents = 120'000, .discountCents = 5'000}});
    const Id elif = database().integer("SELECT id FROM students WHERE school_no = '101'").value();
    FeeDesk("Okul", {.schoolNo = "101", .firstName = "Elif", .lastName = "Yılmaz"})
        .saveAccount(
            {elif, year, {.annualFeeCents = 90'000}, {}, {}, FeeStore::findAccount(elif, year)->updatedAt});
    QThread::msleep(20);
    // Meanwhile the office at the call computer changed Elif's account too.
    callComputer().execute("UPDATE finance_accounts SET annual_fee_cents = 110000, updated_at = ?",
                           {utcNow()});
    otherPc.setCablePlugged(true);
    OfflineSyncResult result = syncLosingTheFirstAnswer();
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(result.conflicts, 1);
    EXPECT_EQ(sync().synced, 1);

    otherPc.setCablePlugged(false);
    const FeeDesk::Outcome payment = desk205.takePayment(
        {.studentId = deniz.id, .schoolYear = year, .amountCents = 25'050, .paymentMethod = "NAKIT"});
    EXPECT_FALSE(payment.outboxFailure);
    otherPc.setCablePlugged(true);
    EXPECT_EQ(syncLosingTheFirstAnswer().failed, 1);
    EXPECT_EQ(sync().synced, 1);
    EXPECT_EQ(Outbox::pendingCount() + Outbox::errorCount(), 0);
    EXPECT_EQ(Outbox::conflictCount(), 1);

    // Both databases now hold the same school, and the call computer each change once.
    const std::string pupils = "SELECT group_concat(school_no || ' ' || first_name, ', ') FROM "
                               "(SELECT * FROM students ORDER BY school_no)";
    const std::string accounts =
        "SELECT group_concat(school_no || ' ' || annual_fee_cents || ' ' || discount_cents, ', ') FROM "
        "(SELECT s.school_no, a.* FROM finance_accounts a JOIN students s ON s.id = a.student_id "
        "ORDER BY s.school_no)";
    const std::string payments =
        "SELECT group_concat(s.school_no || ' ' || p.amount_cents || ' ' || p.receipt_no || ' ' || "
        "p.is_cancelled, ', ') FROM finance_payments p JOIN students s ON s.id = p.student_id";
    for (const std::string& query : {pupils, accounts, payments})
        EXPECT_EQ(database().text(query), callComputer().text(query)) << query;
    EXPECT_EQ(callComputer().text(accounts), "101 110000 0, 205 120000 5000");
    EXPECT_EQ(onCallComputer("finance_payments"), 1);
    EXPECT_EQ(onCallComputer("processed_sync_events"), 3);
}

} // namespace
} // namespace merovia::test
