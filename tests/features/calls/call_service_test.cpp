/*
 * Sends card and PIN reads through CallService under a fake clock and checks the returned result
 * together with the rows left in calls, call_events, pin_attempts and admin_alerts. The fixture's
 * helpers step the clock one second before a read, so time spans are sums of those steps and the
 * explicit advances. A service object remembers its last accepted read, which is why one object
 * serves a whole test and a new one starts with no memory. Repeats are stopped at two levels: by
 * that memory for a few seconds, and by the open call in the database for much longer.
 */
#include "data/database/database_service.h"
#include "features/calls/data/call_repository.h"
#include "features/calls/domain/call_status.h"
#include "features/calls/services/call_service.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;

class Calls : public SchoolTest {
protected:
    // Because of the second added here, two reads in a row are 1 s apart, and an advance of 3 s
    // before this helper makes 4 s. Tests on exact limits must count it in.
    CardReadResult card(const QString& value) {
        clock.advance(1s);
        return service.processCard(value);
    }
    CardReadResult pin(const QString& value) {
        clock.advance(1s);
        return service.processPin(value);
    }

    /// Each call as "pupil id|card uid|status|photo status", in order.
    static std::vector<QString> calls() {
        // In SQL, || gives NULL as soon as one operand is NULL, so each of these columns must be
        // filled for the line to be readable. The order by id lets ElementsAre check the sequence
        // in which calls were opened.
        return database().query(
            "SELECT student_id || '|' || card_uid || '|' || status || '|' || photo_status AS line FROM calls ORDER BY id",
            {}, [](const Row& row) { return row.text("line"); });
    }
    static std::vector<QString> events() {
        return database().query(
            "SELECT call_id || '|' || event_type || '|' || details AS line FROM call_events ORDER BY id", {},
            [](const Row& row) { return row.text("line"); });
    }

    // Declared before the service, so the fake time is already in place when the service is
    // constructed and outlasts it.
    FakeClock clock;
    CallService service;
};

TEST_F(Calls, ACardCallsItsPupilOnceAndRepeatsAreIgnored) {
    const Student elif = addStudent({.cardUid = "04A1B2C3"});
    // Blanks at the ends and inside are dropped and letters raised, and this cleaned form is what
    // the result and the stored call carry.
    const CardReadResult read = card(" 04a1 b2c3 ");
    EXPECT_EQ(read.status, CardReadStatus::success);
    EXPECT_EQ(read.source, "04A1B2C3");
    EXPECT_EQ(read.message, "Elif Yılmaz kart ile çağrıldı.");
    EXPECT_EQ(read.student.value().id, elif.id);
    // The fake clock stands still between advances, so the time of the read can be compared
    // exactly.
    EXPECT_EQ(read.readAt, Clock::now());
    EXPECT_THAT(calls(), ElementsAre(QString("%1|04A1B2C3|EKRANDA_GOSTERILDI|BEKLIYOR").arg(elif.id)));
    EXPECT_THAT(events(), ElementsAre(QString("%1|EKRANDA_GOSTERILDI|Elif Yılmaz çağrı ekranında gösterildi. "
                                              "Yöntem: KART.")
                                          .arg(*read.callId)));
    EXPECT_EQ(database().text("SELECT source_device FROM calls"), "WINDOWS_ANA");

    // Within 4 s of the accepted read the same card changes nothing, however often it comes.
    clock.advance(1500ms);
    // Counted from the accepted read, the next two reads come after 1.5 + 1 = 2.5 s and after 3.5
    // s, both inside the window.
    EXPECT_EQ(card("04A1B2C3").status, CardReadStatus::ignoredDuplicate);
    EXPECT_EQ(card("04A1B2C3").message, "");
    clock.advance(1s);
    // Now 5.5 s after the accepted read but only 2 s after the last ignored one: an ignored read
    // does not renew the window. What stops the card here is the call still open in the database,
    // hence the other status and the call's id.
    const CardReadResult again = card("04A1B2C3");
    EXPECT_EQ(again.status, CardReadStatus::duplicate);
    EXPECT_EQ(again.callId, read.callId);
    EXPECT_EQ(again.message, "Elif Yılmaz için zaten bekleyen aktif çağrı bulunuyor.");
    EXPECT_EQ(calls().size(), 1);
}

TEST_F(Calls, TheRepeatWindowIsTimeThatPassedWhateverTheWallClockSays) {
    addStudent({.pin = "1234", .cardUid = "04A1B2C3"});
    // The outcome must follow the second column alone. With the wall clock set back an hour, 5 s
    // later is still a new read; with it set an hour forward, 2 s later is still a repeat.
    const struct {
        Timestamp::Duration wallClockShift;
        Timestamp::Duration passed;
        CardReadStatus card;
        CardReadStatus pin;
    } cases[] = {
        {-1h, 5s, CardReadStatus::success, CardReadStatus::success},
        {+1h, 5s, CardReadStatus::success, CardReadStatus::success},
        {-1h, 2s, CardReadStatus::ignoredDuplicate, CardReadStatus::duplicate},
        {+1h, 2s, CardReadStatus::ignoredDuplicate, CardReadStatus::duplicate},
    };
    // An open call would itself answer with duplicate. Closing it leaves the repeat window as the
    // only reason a second read can be refused.
    const auto closeTheCall = [] { database().execute("UPDATE calls SET status = 'TESLIM_EDILDI'"); };
    for (const auto& [shift, passed, cardStatus, pinStatus] : cases) {
        SCOPED_TRACE(QString("clock %1 min, %2 s later")
                         .arg(shift.count() / 60'000'000)
                         .arg(passed.count() / 1'000'000));
        // A new service for each case, so no remembered read is carried over from the case before.
        CallService desk;
        // The second read comes `passed` after the first; the pupil's first call is over by then.
        const auto secondOf = [&](const std::function<CardReadResult()>& read) {
            // Expecting success here proves that the first read really was accepted and started
            // the window, without which the second status would say nothing.
            EXPECT_EQ(read().status, CardReadStatus::success);
            closeTheCall();
            clock.turnWallClock(shift);
            clock.advance(passed);
            const CardReadStatus second = read().status;
            closeTheCall();
            return second;
        };
        EXPECT_EQ(secondOf([&] { return desk.processCard("04A1B2C3"); }), cardStatus);
        EXPECT_EQ(secondOf([&] { return desk.processPin("1234"); }), pinStatus);
        clock.advance(5s);
    }
}

TEST_F(Calls, ACallLeftOpenSinceYesterdayIsClosedBeforeItCouldBlockTheCard) {
    const Student elif = addStudent({.cardUid = "04A1B2C3"});
    // Sets the wall clock to one second before eight in the evening; the helper's own second then
    // puts the read at 20:00:00.
    clock.turnWallClock(Timestamp::parse("2026-03-09T19:59:59") - Clock::now());
    const CardReadResult evening = card("04A1B2C3");
    ASSERT_EQ(evening.status, CardReadStatus::success);

    // A second before it is twelve hours old, the call still counts as waited for.
    clock.advance(12h - 2s);
    EXPECT_EQ(card("04A1B2C3").status, CardReadStatus::duplicate);
    clock.advance(5min);
    const CardReadResult morning = card("04A1B2C3");
    ASSERT_EQ(morning.readAt.toIso(), "2026-03-10T08:05:00.000");
    EXPECT_EQ(morning.status, CardReadStatus::success);
    EXPECT_EQ(morning.message, "Elif Yılmaz kart ile çağrıldı.");
    EXPECT_THAT(calls(), ElementsAre(QString("%1|04A1B2C3|ZAMAN_ASIMI|BEKLIYOR").arg(elif.id),
                                     QString("%1|04A1B2C3|EKRANDA_GOSTERILDI|BEKLIYOR").arg(elif.id)));
    // The closing event stands between the two shown events, so the old call was closed before the
    // new one was opened, within the same morning read.
    EXPECT_THAT(
        events(),
        ElementsAre(Holds("|EKRANDA_GOSTERILDI|"),
                    QString("%1|ZAMAN_ASIMI|12 saatten eski açık çağrı başlangıç bakımında kapatıldı.")
                        .arg(*evening.callId),
                    Holds("|EKRANDA_GOSTERILDI|")));
    // The completion time is that of the read which closed the call, not 08:00:00, when the call
    // reached twelve hours.
    EXPECT_EQ(database().text("SELECT completed_at FROM calls WHERE id = ?", {*evening.callId}),
              "2026-03-10T08:05:00.000");
}

TEST_F(Calls, UnknownAndUnreadableCardsOpenNothing) {
    // The card of an inactive pupil must be answered exactly like one that nobody owns.
    addStudent({.cardUid = "04A1", .isActive = false});
    const auto unknown = card("04A1");
    EXPECT_EQ(unknown.status, CardReadStatus::unknownCard);
    EXPECT_EQ(unknown.message, "Tanımsız veya pasif kart okutuldu.");
    EXPECT_EQ(card("04A1").status, CardReadStatus::ignoredDuplicate)
        << "an unknown card occupies the slot too";

    const auto unreadable = card("   ");
    EXPECT_EQ(unreadable.status, CardReadStatus::invalid);
    EXPECT_EQ(unreadable.message, "Kart numarası okunamadı.");
    // This read comes 3 s after the accepted one. Had the blank value taken the slot, the card
    // would have been looked up again and come back as unknown.
    EXPECT_EQ(card("04A1").status, CardReadStatus::ignoredDuplicate) << "an unreadable value leaves the slot";

    // One slot: A, B, A are all handled; A is handled again 4 s after its accepted read.
    EXPECT_EQ(card("BBBB").status, CardReadStatus::unknownCard);
    EXPECT_EQ(card("04A1").status, CardReadStatus::unknownCard);
    // 3 s here and 1 s in the helper make exactly 4 s since the accepted read, and the card is
    // handled: the window ends at 4 s, not after it.
    clock.advance(3s);
    EXPECT_EQ(card("04A1").status, CardReadStatus::unknownCard);
    EXPECT_EQ(count("calls"), 0);
}

TEST_F(Calls, APinCallsItsPupilAndARepeatedPinIsNotLookedUp) {
    const Student can = addStudent({.firstName = "Can", .pin = "1234"});
    const auto read = pin("1234");
    EXPECT_EQ(read.status, CardReadStatus::success);
    EXPECT_EQ(read.source, "PIN ile çağrı");
    EXPECT_EQ(read.message, "Can Yılmaz PIN ile çağrıldı.");
    EXPECT_THAT(calls(), ElementsAre(QString("%1|PIN|EKRANDA_GOSTERILDI|BEKLIYOR").arg(can.id)));
    EXPECT_THAT(events(), ElementsAre(Holds("Yöntem: PIN.")));

    // The count is taken after the successful read and compared later, so the check holds however
    // many attempts that read recorded.
    const qint64 attempts = count("pin_attempts");
    const auto repeated = pin("1234");
    EXPECT_EQ(repeated.status, CardReadStatus::duplicate);
    EXPECT_EQ(repeated.message, "Aynı PIN kısa süre içinde tekrar girildi.");
    EXPECT_FALSE(repeated.student);
    EXPECT_EQ(count("pin_attempts"), attempts);

    const auto malformed = pin("12a4");
    EXPECT_EQ(malformed.status, CardReadStatus::invalidPin);
    EXPECT_EQ(malformed.message, "PIN tam 4 rakam olmalıdır.");
    EXPECT_EQ(pin("1234").status, CardReadStatus::duplicate) << "a malformed PIN leaves the slot";
    // 8 s have now passed since the accepted PIN, so it is looked up again. The status is
    // duplicate as before, but the message shows that the open call is the reason this time, not
    // the window.
    clock.advance(4s);
    const auto later = pin("1234");
    EXPECT_EQ(later.status, CardReadStatus::duplicate);
    EXPECT_EQ(later.message, "Can Yılmaz için zaten bekleyen aktif çağrı bulunuyor.");
    EXPECT_EQ(count("calls"), 1);
}

TEST_F(Calls, AFamilyPinCallsEverySiblingWhoIsNotWaitedFor) {
    // The blanks around this family code must not keep the pupil apart from the siblings stored
    // without them.
    const Id first = addStudent({.firstName = "Ada", .familyCode = " AILE-7 "}).id;
    const Id second = addStudent({.firstName = "Deniz", .familyCode = "AILE-7"}).id;
    const Student owner = addStudent({.firstName = "Ece", .pin = "4321", .familyCode = "AILE-7"});
    addStudent({.firstName = "Emre", .familyCode = "AILE-7", .isActive = false});
    const Id waiting = addCall(second, {.status = "HAZIRLANIYOR"});

    const auto read = pin("4321");
    EXPECT_EQ(read.status, CardReadStatus::success);
    // Four pupils share the code. One is inactive and one already has an open call, which leaves
    // two to call.
    EXPECT_EQ(read.message, "2 kardeş aile PIN’i ile birlikte çağrıldı.");
    EXPECT_EQ(read.student.value().id, owner.id);
    // The student in the result is the owner of the PIN, while the call id is that of the first
    // sibling called, so the two may belong to different pupils.
    EXPECT_EQ(read.callId, CallRepository().findActiveCall(first));
    EXPECT_EQ(count("calls WHERE card_uid = 'PIN'"), 2);
    EXPECT_EQ(count("call_events WHERE details LIKE '%Yöntem: PIN_AILE.'"), 2);

    clock.advance(5s);
    // With everybody waited for, a family PIN still succeeds with a count of 0, unlike a single
    // pupil's PIN, and returns the id of a call that is already open.
    const auto everyone = pin("4321");
    EXPECT_EQ(everyone.status, CardReadStatus::success);
    EXPECT_EQ(everyone.message, "0 kardeş aile PIN’i ile birlikte çağrıldı.");
    EXPECT_EQ(everyone.callId, read.callId);
    EXPECT_EQ(CallRepository().findActiveCall(second), waiting);

    // The photo of this guardian belongs in the call this PIN made, not in the older call of a sibling.
    CallRepository().updateCallStatus(CallRepository().findActiveCall(owner.id).value(),
                                      CallStatus::delivered);
    clock.advance(5s);
    const auto later = pin("4321");
    EXPECT_EQ(later.message, "1 kardeş aile PIN’i ile birlikte çağrıldı.");
    EXPECT_EQ(later.callId, CallRepository().findActiveCall(owner.id));
}

TEST_F(Calls, AFamilyCodeEndingInOtherWhiteSpaceStillCallsTheFamily) {
    const Student owner = addStudent({.firstName = "Ece", .pin = "4321"});
    const Student sibling = addStudent({.firstName = "Ada"});
    // Older records kept what was typed, a tab or a non-breaking blank included.
    database().execute("UPDATE students SET sibling_group = 'AİLE-7' || char(9) WHERE id = ?", {owner.id});
    database().execute("UPDATE students SET sibling_group = 'AİLE-7' || char(160) WHERE id = ?",
                       {sibling.id});
    // This code begins with the family's code. Matching by prefix would call three pupils instead
    // of two.
    addStudent({.firstName = "Can", .familyCode = "AİLE-70"});

    const auto read = pin("4321");
    EXPECT_EQ(read.message, "2 kardeş aile PIN’i ile birlikte çağrıldı.");
    EXPECT_EQ(read.callId, CallRepository().findActiveCall(owner.id));
    EXPECT_THAT(calls(), ElementsAre(Holds(QString("%1|PIN|").arg(owner.id)),
                                     Holds(QString("%1|PIN|").arg(sibling.id))));
}

TEST_F(Calls, WrongAndLockedPinsSayWhyAndCallNobody) {
    addStudent({.pin = "1234"});
    EXPECT_EQ(pin("9001").message, "PIN bulunamadı veya öğrenci pasif.");
    std::vector<CardReadStatus> statuses;
    // Each attempt uses another wrong PIN, because the same one repeated within seconds would not
    // be looked up and so would not count as a failure. The first failure is the read above; the
    // fifth raises the alert.
    for (int attempt = 2; attempt <= 5; ++attempt)
        statuses.push_back(pin(QString("900%1").arg(attempt)).status);
    EXPECT_THAT(statuses, ElementsAre(CardReadStatus::invalidPin, CardReadStatus::invalidPin,
                                      CardReadStatus::invalidPin, CardReadStatus::administrationAlert));
    EXPECT_EQ(count("admin_alerts"), 1);

    // The PIN itself is right, but the lock is checked first and refuses it.
    const auto locked = pin("1234");
    EXPECT_EQ(locked.status, CardReadStatus::pinLocked);
    EXPECT_EQ(
        locked.message,
        "Çok sayıda hatalı deneme nedeniyle PIN girişi 1 dakika geçici kilitli. Kartla çağırma kullanılabilir.");
    // With the helper's seconds, the sixth failure comes 62 s after the fifth, when the first lock
    // has run out.
    clock.advance(60s);
    const auto sixth = pin("9006");
    EXPECT_EQ(sixth.status, CardReadStatus::pinLocked) << "the sixth failure locks again, without an alert";
    EXPECT_EQ(count("admin_alerts"), 1);
    EXPECT_EQ(count("calls"), 0);
}

TEST(CallService, TheRemainingLockIsRoundedUp) {
    const Timestamp now(QDate(2026, 3, 9), QTime(14, 5));
    // The cases fit whole seconds plus one, then minutes rounded up. 30.2 s gives 31, 58 s gives
    // 59, 59.5 s gives 60 and so 1 minute, 119 s gives 120 and so 2 minutes, and 300.01 s gives
    // 301, which is past five minutes and reads as 6.
    const std::vector<std::pair<Timestamp::Duration, QString>> cases = {{30200ms, "31 saniye"},
                                                                        {58s, "59 saniye"},
                                                                        {59500ms, "1 dakika"},
                                                                        {300010ms, "6 dakika"},
                                                                        {119s, "2 dakika"}};
    for (const auto& [left, text] : cases)
        EXPECT_EQ(CallService::remainingLockText(now, now + left), text) << left.count();
}

TEST_F(Calls, TwoProcessesReadingOneCardOpenOneCall) {
    addStudent({.cardUid = "04A1B2C3"});
    database();
    // The connection is closed before the processes start, so none of them works on one shared
    // with the parent.
    DatabaseService::instance().close();
    ASSERT_TRUE(runInProcesses(6, [](int) {
        // Every process has a service with no memory of the others' reads, so only the database
        // can keep the call single. Which process wins is not fixed, so both success and duplicate
        // are accepted from each, and the row counts below decide.
        const auto status = CallService().processCard("04A1B2C3").status;
        if (status != CardReadStatus::success && status != CardReadStatus::duplicate)
            throw StateError("unexpected outcome");
    }));
    EXPECT_EQ(count("calls"), 1);
    EXPECT_EQ(count("call_events"), 1);
}

} // namespace
} // namespace merovia::test
