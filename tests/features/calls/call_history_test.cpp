#include "features/calls/data/call_repository.h"
#include "features/calls/services/call_service.h"
#include "support/school_data.h"
#include "support/test.h"

namespace merovia::test {
namespace {

/// A school with a long history of finished calls, as the desk meets it after a few years.
class LongHistory : public SchoolTest {
protected:
    LongHistory() {
        CallRepository().ensureIndexes();
        const Id past = addStudent({.firstName = "Eski"}).id;
        database().execute(R"(
            WITH RECURSIVE counter (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM counter WHERE n < 100000)
            INSERT INTO calls (student_id, card_uid, target_unit, status, photo_status, created_at)
            SELECT ?, 'PIN', 'ANA_CAGRI', 'TESLIM_EDILDI', 'BASARILI', '2025-01-01T00:00:00.000' FROM counter)",
                           {past});
    }

    static qint64 stepsSoFar() { return database().integer("SELECT SUM(nstep) FROM sqlite_stmt").value(); }

    /// The query plans of every statement on `calls` that this connection has prepared.
    static QStringList plansOnCalls() {
        QStringList plans;
        const auto statements = database().query("SELECT sql FROM sqlite_stmt WHERE sql LIKE '%calls%'", {},
                                                 [](const Row& row) { return row.text("sql"); });
        for (const QString& sql : statements) {
            if (sql.contains("sqlite_stmt") || sql.trimmed().startsWith("WITH") || sql.contains("ANALYZE"))
                continue;
            // The plan does not depend on the values, which the statement no longer holds.
            const QString unbound = QString(sql).replace(QRegularExpression(R"(\?\d*)"), "NULL");
            const auto details = database().query("EXPLAIN QUERY PLAN " + unbound.toStdString(), {},
                                                  [](const Row& row) { return row.text("detail"); });
            plans << sql.simplified() + "\n    " + QStringList(details.begin(), details.end()).join("\n    ");
        }
        return plans;
    }
};

TEST_F(LongHistory, NoReadAtTheDeskWalksThePastCalls) {
    addStudent({.firstName = "Elif", .pin = "1234", .cardUid = "04A1"});
    addStudent({.firstName = "Can", .cardUid = "04B2", .familyCode = "AILE"});
    addStudent({.firstName = "Ece", .pin = "5678", .familyCode = "AILE"});
    FakeClock clock;
    CallService service;
    const CallRepository calls;

    const qint64 before = stepsSoFar();
    for (const QString card : {"04A1", "04B2", "04A1", "FFFF"}) {
        clock.advance(5s);
        const CardReadResult read = service.processCard(card);
        if (read.callId)
            calls.updatePhoto(*read.callId, PhotoStatus::capturing, "çekiliyor");
    }
    for (const QString pin : {"1234", "5678", "0000"}) {
        clock.advance(5s);
        service.processPin(pin);
    }
    calls.getActiveCalls();
    calls.getActiveCalls("ANA_CAGRI");
    calls.getRecentCalls(100);
    EXPECT_LT(stepsSoFar() - before, 20'000);

    // Walking the calls newest first is allowed only where a limit ends the walk after a few rows.
    for (const QString& plan : plansOnCalls()) {
        const bool isBounded =
            plan.contains(" LIMIT ") && plan.contains("SCAN calls USING INDEX index_calls_created_at");
        if (!isBounded) {
            EXPECT_FALSE(plan.contains(QRegularExpression(R"(SCAN calls\b)"))) << plan;
        }
    }
}

} // namespace
} // namespace merovia::test
