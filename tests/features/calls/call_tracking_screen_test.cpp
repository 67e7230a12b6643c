/*
 * Drives the call tracking screen through the test window and compares its cards, notices and
 * texts with the calls in the database. Calls are added or changed directly in the database to
 * stand for another desk, and waitForRows then polls until the screen's own timer has caught up.
 * Clicks and key presses go the other way, and the status and event rows they leave behind are
 * checked. The fake clock stands still unless a test advances it, so ages, dates and durations can
 * be compared exactly. The last test opens no screen and checks the two time texts directly.
 */
#include "core/runtime/periods.h"
#include "features/calls/data/call_repository.h"
#include "features/calls/presentation/call_tracking_rows.h"
#include "features/calls/presentation/call_tracking_screen.h"
#include "support/center_test.h"
#include "support/school_data.h"

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

class CallTracking : public CenterTest {
protected:
    // The short refresh period is set before open(), so that the timer fires many times within the
    // 60 s waitForRows allows. Ayşe's empty school number is there for the card text "No: -".
    CallTracking() {
        periods().callTrackingRefresh = 300ms;
        const Id thirdA = addClass({.level = "3", .branch = "A"});
        const Id fifthB = addClass({.level = "5", .branch = "B"});
        elif = addStudent({.firstName = "Elif", .lastName = "Yılmaz", .classId = thirdA}).id;
        mert = addStudent({.firstName = "Mert", .lastName = "Öztürk", .classId = fifthB}).id;
        ayse = addStudent({.firstName = "Ayşe", .lastName = "Çelik", .schoolNo = "", .classId = fifthB}).id;
    }

    void open() {
        signIn();
        openSection("Canlı Çağrı Takibi");
    }

    /// Lets the timer bring the screen up to date with the database.
    void waitForRows(const std::function<bool(const QStringList&)>& shown) {
        // A failed ASSERT_TRUE returns from this helper but not from the calling test, whose next
        // lines still run.
        ASSERT_TRUE(waitUntil([&] { return shown(rows()); }, 60s)) << rows().join("\n---\n");
    }

    // Gives one "type|details" string per event. Sorting by id keeps the order of insertion even
    // when the standing clock would give several events the same time.
    static std::vector<QString> eventsOf(Id callId) {
        return database().query(
            "SELECT event_type, details FROM call_events WHERE call_id = ? ORDER BY id", {callId},
            [](const Row& row) { return row.text("event_type") + "|" + row.text("details"); });
    }

    // Built before the constructor's body runs. A call created at Clock::now() - 75s is thus
    // stamped 14:03:45 and stays "1 dk önce" however long the test really takes.
    FakeClock clock{"2026-03-09T14:05:00"};
    Id elif = 0;
    Id mert = 0;
    Id ayse = 0;
};

TEST_F(CallTracking, OpenCallsAppearByThemselvesAndMoveOnWithTheirEvents) {
    const Id elifCall = addCall(elif, {.createdAt = Clock::now() - 75s});
    open();
    EXPECT_THAT(rows(), ElementsAre(AllOf(Holds("Elif Yılmaz"), Holds("3 / A • No: 101"),
                                          Holds("ANA_CAGRI • 1 dk önce"), Holds("Çağrı ekranda"))));
    EXPECT_THAT(shownText(), AllOf(Holds("Çağrı Takibi • 1 aktif"), Holds("Aktif (1)")));

    // Another desk opens two calls.
    const Id mertCall = addCall(mert, {.createdAt = Clock::now() - 20s});
    const Id ayseCall = addCall(ayse);
    waitForRows([](const QStringList& shown) { return shown.size() == 3; });
    // The oldest call comes first: Elif's from 14:03:45, Mert's from 14:04:40, then Ayşe's.
    EXPECT_THAT(rows(), ElementsAre(Holds("Elif Yılmaz"), Holds("20 sn önce"), Holds("5 / B • No: -")));
    EXPECT_THAT(shownText(), AllOf(Holds("Çağrı Takibi • 3 aktif"), Holds("Aktif (3)")));

    clickRow("Elif Yılmaz", "Hazırlanıyor");
    EXPECT_EQ(notice(), "Elif Yılmaz: Hazırlanıyor");
    EXPECT_THAT(rows().front(), AllOf(Holds("Elif Yılmaz"), Holds("Hazırlanıyor")));
    EXPECT_THROW(clickRow("Elif Yılmaz", "Hazırlanıyor"), StateError) << "a prepared call offers it no more";
    screenshot("call-tracking-active");

    clickRow("Elif Yılmaz", "Teslim edildi");
    EXPECT_EQ(notice(), "Elif Yılmaz: Teslim edildi");

    // Cancelling asks first, and only a yes cancels.
    clickRow("Mert Öztürk", "İptal");
    EXPECT_THAT(shownText(), Holds("Mert Öztürk için açık çağrı kapatılacak. Öğrenci daha sonra yeniden kart "
                                   "veya PIN ile çağrılabilir."));
    click("Vazgeç");
    // Checked before the second attempt, because afterwards a cancelled call could no longer be
    // told from one cancelled too early.
    EXPECT_EQ(count("calls WHERE status = 'IPTAL_EDILDI'"), 0);
    clickRow("Mert Öztürk", "İptal");
    click("Çağrıyı İptal Et");
    EXPECT_EQ(notice(), "Mert Öztürk: İptal edildi");
    EXPECT_THAT(rows(), ElementsAre(Holds("Ayşe Çelik")));

    // The history is read again after a move, without waiting for its own period.
    click("Son Çağrılar (2)");
    // The newest call comes first here. Durations run from creation to the move at 14:05:00:
    // Mert's 20 s stay seconds, while Elif's 75 s are cut to one whole minute.
    EXPECT_THAT(
        rows(),
        ElementsAre(AllOf(Holds("Mert Öztürk"), Holds("İptal edildi"), Holds("09.03.2026 14:04 • 20 sn")),
                    AllOf(Holds("Elif Yılmaz"), Holds("Teslim edildi"), Holds("09.03.2026 14:03 • 1 dk"))));
    screenshot("call-tracking-recent");

    // A move writes one event to its call. The cancellation that was broken off left none, and
    // neither did adding a call, so Ayşe's list is empty.
    EXPECT_THAT(eventsOf(elifCall), ElementsAre("HAZIRLANIYOR|Çağrı durumu Hazırlanıyor yapıldı.",
                                                "TESLIM_EDILDI|Çağrı durumu Teslim edildi yapıldı."));
    EXPECT_THAT(eventsOf(mertCall), ElementsAre("IPTAL_EDILDI|Çağrı durumu İptal edildi yapıldı."));
    EXPECT_THAT(eventsOf(ayseCall), IsEmpty());
}

TEST_F(CallTracking, TheHistoryFollowsOtherDesksLessOftenThanTheOpenCalls) {
    const Id elifCall = addCall(elif);
    addCall(mert);
    open();
    // Goes past the screen, which therefore has to discover the change through its timer.
    CallRepository().updateCallStatus(elifCall, "TESLIM_EDILDI");
    waitForRows([](const QStringList& shown) { return shown.size() == 1; });
    EXPECT_THAT(shownText(), Holds("Son Çağrılar (0)"));

    // The open list has already refreshed, yet the history stayed at 0 because the fake clock had
    // not moved. Advancing it by 15 s makes the history due.
    clock.advance(15s);
    ASSERT_TRUE(waitUntil([this] { return shownText().contains("Son Çağrılar (1)"); }, 60s));
}

TEST_F(CallTracking, AMoveThatCameTooLateIsShownInRedAndTheNextLoadDropsTheCard) {
    // Replaces the fixture's 300 ms before the screen opens. With the shorter period the timer
    // could remove the outdated card before it is clicked.
    periods().callTrackingRefresh = 1h;
    const Id elifCall = addCall(elif);
    open();
    CallRepository().updateCallStatus(elifCall, "TESLIM_EDILDI");

    clickRow("Elif Yılmaz", "Hazırlanıyor");
    EXPECT_EQ(notice(), "Durum güncellenemedi: Teslim edildi durumundan Hazırlanıyor durumuna geçilemez.");
    EXPECT_THAT(errorLog(), AllOf(Holds("CAGRI_DURUMU"),
                                  Holds(QString("CagriId=%1; YeniDurum=HAZIRLANIYOR").arg(elifCall))));
    EXPECT_THAT(rows(), ElementsAre(Holds("Elif Yılmaz"))) << "the lists stay as they were";

    click("Yenile");
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_THAT(shownText(), AllOf(Holds("Bekleyen çağrı bulunmuyor."),
                                   Holds("Yeni kart veya PIN çağrıları burada otomatik görünür.")));
}

TEST_F(CallTracking, TheKeyboardStaysWithTheChosenCallWhileOthersChange) {
    const Id elifCall = addCall(elif, {.createdAt = Clock::now() - 3min});
    const Id mertCall = addCall(mert, {.createdAt = Clock::now() - 2min});
    const Id ayseCall = addCall(ayse, {.createdAt = Clock::now() - 1min});
    open();
    // Without a button name the card itself is chosen. The first Right then reaches "Hazırlanıyor"
    // and the second "Teslim edildi", the button Return must still press after the cards have
    // shifted.
    clickRow("Mert Öztürk");
    press(Qt::Key_Right);
    press(Qt::Key_Right);

    // Another desk hands Elif over, and Mert moves up to where she was.
    CallRepository().updateCallStatus(elifCall, "TESLIM_EDILDI");
    waitForRows([](const QStringList& shown) { return shown.size() == 2; });
    press(Qt::Key_Return);
    EXPECT_EQ(notice(), "Mert Öztürk: Teslim edildi");
    EXPECT_EQ(database().text("SELECT status FROM calls WHERE id = ?", {mertCall}), "TESLIM_EDILDI");

    // A teacher answers Ayşe's call while her first button is chosen; it would now be another button.
    clickRow("Ayşe Çelik");
    press(Qt::Key_Right);
    CallRepository().updateCallStatus(ayseCall, "HAZIRLANIYOR");
    waitForRows([](const QStringList& shown) { return shown.front().contains("Hazırlanıyor"); });
    // Return must do nothing now. If the choice were kept by position, it would press the button
    // that took the place of "Hazırlanıyor" and the status would no longer be HAZIRLANIYOR.
    press(Qt::Key_Return);
    EXPECT_EQ(database().text("SELECT status FROM calls WHERE id = ?", {ayseCall}), "HAZIRLANIYOR");
}

TEST_F(CallTracking, AFailedLoadShowsItsMessageUntilALoadSucceeds) {
    addCall(elif);
    open();
    // Renaming the table makes the next timed load fail with a real SQLite error but keeps its
    // rows, so renaming it back restores the same call.
    database().execute("ALTER TABLE calls RENAME TO hidden_calls");
    ASSERT_TRUE(waitUntil([this] { return hasButton("Tekrar Dene"); }, 60s));
    EXPECT_THAT(
        shownText(),
        Holds("Çağrılar açılamadı:\nVeritabanı işlemi tamamlanamadı. Ayrıntılar hata kaydına yazıldı."));
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_THAT(errorLog(), AllOf(Holds("CAGRI_TAKIP_LISTESI"), Holds("SQLite: no such table: calls")));

    database().execute("ALTER TABLE hidden_calls RENAME TO calls");
    waitForRows([](const QStringList& shown) { return shown.size() == 1; });
    EXPECT_FALSE(hasButton("Tekrar Dene"));
}

TEST_F(CallTracking, NeitherListWalksALongHistory) {
    CallRepository().ensureIndexes();
    // Fills the table with 50,000 finished calls in one statement, so that a query walking the
    // history shows up clearly in the step counts below.
    database().execute(R"(
        WITH RECURSIVE counter (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM counter WHERE n < 50000)
        INSERT INTO calls (student_id, card_uid, target_unit, status, created_at, completed_at)
        SELECT ?, 'PIN', 'ANA_CAGRI', 'TESLIM_EDILDI', '2025-01-01T00:00:00.000', '2025-01-01T00:01:00.000'
        FROM counter)",
                       {mert});
    // This open call is older than the whole history and Ayşe's is newer, so reading by date from
    // either end would cross all 50,000 finished calls before finding both.
    addCall(elif, {.createdAt = Timestamp::parse("2024-06-01T08:00:00")});
    addCall(ayse);

    // sqlite_stmt lists the connection's prepared statements, and nstep counts the virtual machine
    // steps each has run. The difference between two sums is the cost of the work in between;
    // visiting 50,000 rows would exceed both limits.
    const auto stepsSoFar = [] { return database().integer("SELECT SUM(nstep) FROM sqlite_stmt").value(); };
    qint64 before = stepsSoFar();
    EXPECT_THAT(CallRepository().getActiveCalls(), SizeIs(2));
    EXPECT_LT(stepsSoFar() - before, 1'000);
    before = stepsSoFar();
    EXPECT_THAT(CallRepository().getRecentCalls(100), SizeIs(100));
    EXPECT_LT(stepsSoFar() - before, 10'000);

    // What the timer asks every two seconds, as the planner means to answer it.
    const std::vector<QString> statements = database().query(
        "SELECT sql FROM sqlite_stmt WHERE sql LIKE '%FROM calls CROSS JOIN students%' AND sql NOT LIKE '%LIMIT%'",
        {}, [](const Row& row) { return row.text("sql"); });
    ASSERT_THAT(statements, SizeIs(1));
    const std::vector<QString> plan =
        database().query("EXPLAIN QUERY PLAN " + statements.front().toStdString(), {""},
                         [](const Row& row) { return row.text("detail"); });
    EXPECT_THAT(plan, Contains(Holds("index_calls_active")))
        << QStringList(plan.begin(), plan.end()).join("\n");
    // SQLite writes "SCAN calls" for a full pass over the table and also for one over a whole
    // index, so both are ruled out.
    EXPECT_THAT(plan, Not(Contains(Holds("SCAN calls")))) << QStringList(plan.begin(), plan.end()).join("\n");

    open();
    EXPECT_THAT(rows(), ElementsAre(Holds("Elif Yılmaz"), Holds("Ayşe Çelik")));
    click("Son Çağrılar (100)");
    EXPECT_THAT(rows(), SizeIs(100));
}

TEST(CallTrackingTexts, CountTimeAsTheDeskReadsIt) {
    const Timestamp created = Timestamp::parse("2026-01-05T08:15:00");
    // Minutes are whole ones, so 119 s is still 1 dk. A creation time 30 s in the future counts as
    // 0 sn, and 3 h stay in minutes as 180 dk.
    const std::vector<std::pair<Timestamp::Duration, QString>> elapsed = {
        {59s, "59 sn önce"}, {60s, "1 dk önce"},  {119s, "1 dk önce"},
        {-30s, "0 sn önce"}, {3h, "180 dk önce"},
    };
    for (const auto& [span, text] : elapsed)
        EXPECT_EQ(callElapsedText(created, created + span), text) << span.count();

    // From one hour on, hours and minutes are both shown, even "0 dk", and leftover seconds are
    // dropped: 1 h 5 min 59 s reads "1 sa 5 dk".
    const std::vector<std::pair<Timestamp::Duration, QString>> durations = {
        {1h + 5min + 59s, "1 sa 5 dk"}, {2h, "2 sa 0 dk"}, {45s, "45 sn"}, {12min, "12 dk"}, {-5s, "0 sn"},
    };
    for (const auto& [span, text] : durations)
        EXPECT_EQ(callDurationText(created, created + span), text) << span.count();
}

} // namespace
} // namespace merovia::test
