/*
 * Starts the desk program round after round, floods it with writes, kills it, and at the end
 * compares the database with what had been answered. Two threads open and complete calls and a
 * third makes payments over HTTP, while typed card reads arrive through the desktop. The writers
 * share one Answered, which grows across the rounds. Its lists are read after the loop, when the
 * threads of each round have been joined.
 */
#include "data/database/database_service.h"
#include "faults/chance.h"
#include "faults/whole_database.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "support/server_test.h"
#include "support/stand_in.h"

#include <thread>

namespace merovia::test {
namespace {

constexpr int pupilCount = 6;

/// The writes that the desk said it had made.
struct Answered {
    std::mutex mutex;
    std::vector<Id> openedCalls;
    std::vector<Id> completedCalls;
    std::vector<QString> receipts;
    // Atomic because the test thread polls it without taking the mutex.
    std::atomic<int> total = 0;

    template <typename Value>
    void add(std::vector<Value>& list, const Value& value) {
        const std::lock_guard lock(mutex);
        list.push_back(value);
        ++total;
    }
};

/// Repeats a step on a thread of its own until the server stops answering.
std::jthread pour(std::function<void(int turn)> step) {
    // The loop has no other way out than an Error, and the jthread's destructor joins, so the desk
    // must be dead before a writer goes out of scope.
    return std::jthread([step = std::move(step)] {
        try {
            for (int turn = 0;; ++turn)
                step(turn);
        } catch (const Error&) {
        }
    });
}

void callAndComplete(const Caller& teacher, int turn, Answered& answered) {
    // Turns 0 to 5 call pupils 1 to 6, and turn 6 starts again at 1.
    const ApiAnswer opened = teacher.post("/api/calls", {{"student_id", 1 + turn % pupilCount}});
    if (const auto callId = integerOf(member(opened.json(), "call_id")))
        answered.add(answered.openedCalls, *callId);

    const Json open = member(teacher.get("/api/calls?active=1").json(), "calls");
    if (open.empty())
        return;
    const Id callId = open[0].at("id");
    // Both teacher threads may pick the same first call. An id listed twice does no harm, as the
    // checks go id by id.
    if (member(teacher.post(QString("/api/calls/%1/complete").arg(callId)).json(), "ok") == true)
        answered.add(answered.completedCalls, callId);
}

void pay(const Caller& accountant, const QString& receipt, Answered& answered) {
    const Json payment = {{"student_id", 1},
                          {"school_year", "2025-2026"},
                          {"amount_cents", 12550},
                          {"payment_method", "NAKIT"},
                          {"receipt_no", receipt}};
    // A payment stored just before the kill may go unanswered and is then not listed. The test
    // asks that answered writes exist, not that no others do.
    if (accountant.post("/api/finance/payment", payment).status == 201)
        answered.add(answered.receipts, receipt);
}

using KilledDesk = SchoolTest;

TEST_F(KilledDesk, KeepsEveryWriteThatItAnswered) {
    const AppUser director = addUser(AppRoles::director);
    const Id teacherId = addTeacher();
    const Id classId = addClass({.teacherId = teacherId});
    QString cardReads;
    for (int pupil = 0; pupil < pupilCount; ++pupil) {
        addStudent({.classId = classId, .cardUid = QString("04A1B2C%1").arg(pupil)});
        cardReads += QString("04A1B2C%1\n").arg(pupil);
    }
    const StandIn speech("espeak-ng");
    const Desktop desktop;
    Chance chance;
    Answered answered;

    for (int round = 0; round < rounds(6); ++round) {
        const auto desk = desktop.launch({"--unit"});
        desktop.waitForWindow(titles::callScreen);
        const Caller teacher = Caller::ofTeacher(teacherId);
        const Caller office = Caller::of(director);
        // The desk must be alone with the file, so that the next start has its log to recover.
        DatabaseService::instance().close();

        // Counted from the total so far: with 40 answered and a draw of 12, the kill waits for 57.
        const int enough = answered.total + 5 + chance.below(60);
        const Child reader({"xdotool", "type", "--delay", "2", cardReads}, desktop.environment);
        // Turns start at 0 in each round, so the round keeps receipts apart, as in "M-0-3" and
        // "M-1-3". The count of one per receipt relies on it.
        const std::jthread writers[] = {
            pour([&](int turn) { callAndComplete(teacher, turn, answered); }),
            pour([&](int turn) { callAndComplete(teacher, turn, answered); }),
            pour([&](int turn) { pay(office, QString("M-%1-%2").arg(round).arg(turn), answered); }),
        };
        EXPECT_TRUE(waitUntil([&] { return answered.total >= enough; }));
        desk->kill();
        desk->waitForFinished();
        // Otherwise the next round's waitForWindow could find the dead desk's window.
        EXPECT_TRUE(waitUntil([&] { return desktop.findWindow(titles::callScreen).isEmpty(); }));
    }

    expectWhole(database());
    for (const Id callId : answered.openedCalls)
        EXPECT_TRUE(database().exists("SELECT 1 FROM calls WHERE id = ?", {callId})) << callId;
    for (const Id callId : answered.completedCalls)
        EXPECT_EQ(database().text("SELECT status FROM calls WHERE id = ?", {callId}), "TESLIM_EDILDI")
            << callId;
    for (const QString& receipt : answered.receipts)
        EXPECT_EQ(database().integer("SELECT COUNT(*) FROM finance_payments WHERE receipt_no = ?", {receipt}),
                  1)
            << receipt;
    // Compares totals, so payments whose answer was lost in a kill are covered too.
    EXPECT_EQ(count("finance_payments"), count("audit_logs WHERE action LIKE '%ODEME%'"))
        << "a payment without its record";
    // Without this the loops above would pass on empty lists.
    EXPECT_FALSE(answered.completedCalls.empty() || answered.receipts.empty());
    std::printf("%d kills, %d answered writes\n", rounds(6), answered.total.load());
}

} // namespace
} // namespace merovia::test
