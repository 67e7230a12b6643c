/*
 * Tests handing pupils over to registered guardians on two levels: directly through
 * StudentDeliveryRepository, and through the delivery screen by typing and clicking. Both work on
 * the same test database, so a test can prepare rows through the repository, act on the screen and
 * read the effect back with SQL. The fixture signs in first because the repository refuses roles
 * without the right. Ids written into the SQL strings depend on the order in which a test inserts
 * its rows.
 */
#include "features/alerts/data/admin_alert_repository.h"
#include "features/handover/data/student_delivery_repository.h"
#include "features/handover/presentation/student_delivery_screen.h"
#include "support/center_test.h"
#include "support/school_data.h"

namespace merovia::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

constexpr const char* chooser = "Öğrenci seçin";

class Handover : public CenterTest {
protected:
    // Members are constructed before this body runs, so the sign-in already happens under the fake
    // clock.
    Handover() { signIn(); }

    Id addMother(Id studentId) const {
        // The spaces around the name are intended: the delivery must later carry the name without
        // them.
        return deliveries.saveGuardian(studentId, {" Zeynep Yılmaz ", "0532 000 00 00", "Anne"});
    }

    // The alert points to its call through the details text alone, which for call 2 reads
    // "Cagri=2".
    static void raiseAlertAbout(Id callId) {
        AdminAlertRepository::raise({AlertTypes::unansweredCall, "Yanıtsız", unansweredCallDetails(callId)},
                                    Clock::now());
    }

    // One minute before midnight, so that a single step of a minute crosses into the next day.
    FakeClock clock{"2026-03-09T23:59:00"};
    StudentDeliveryRepository deliveries;
};

TEST_F(Handover, ItClosesTheNewestActiveCallAndOnlyItsAlert) {
    const Id studentId = addStudent().id;
    // The order fixes the ids: call 1 is the older one being prepared, call 2 the newer one with
    // the default status. Both are open and both have an alert, so a handover that closed too much
    // would show.
    raiseAlertAbout(addCall(studentId, {.status = "HAZIRLANIYOR"}));
    raiseAlertAbout(addCall(studentId));
    deliveries.recordDelivery(studentId, addMother(studentId));

    EXPECT_EQ(
        count(
            "student_deliveries WHERE call_id = 2 AND delivered_by_user_id = 1 AND recipient_name_snapshot = 'Zeynep Yılmaz'"),
        1);
    // The handover completes the call but must not make it look as if a teacher had acknowledged
    // it.
    EXPECT_EQ(
        count(
            "calls WHERE id = 2 AND status = 'TESLIM_EDILDI' AND completed_at NOTNULL AND acknowledged_at ISNULL"),
        1);
    EXPECT_EQ(count("calls WHERE id = 1 AND status = 'HAZIRLANIYOR'"), 1);
    // GROUP_CONCAT joins the details of every row, so equality with one sentence also rules out an
    // event for call 1.
    EXPECT_EQ(database().text("SELECT GROUP_CONCAT(details) FROM call_events"),
              "Öğrenci yetkili teslim kişisine teslim edildi.");
    EXPECT_EQ(database().text("SELECT GROUP_CONCAT(details) FROM admin_alerts WHERE is_resolved"), "Cagri=2");
}

TEST_F(Handover, ARefusedOrFailedOneLeavesTheCallOpen) {
    const Id studentId = addStudent().id;
    addCall(studentId);
    // The inner addStudent() creates a second pupil, so this guardian is registered, but for
    // somebody else.
    EXPECT_THROW(deliveries.recordDelivery(studentId, addMother(addStudent().id)),
                 UnauthorizedRecipientError);

    const Id motherId = addMother(studentId);
    // The trigger makes the insert itself fail, after the checks on guardian and role have passed.
    // A call closed outside the same transaction would then stay closed without a delivery.
    database().executeScript(
        "CREATE TRIGGER fault BEFORE INSERT ON student_deliveries BEGIN SELECT RAISE(ABORT, 'disk'); END");
    EXPECT_THROW(deliveries.recordDelivery(studentId, motherId), DatabaseError);

    // The guardian's id had to be obtained before this change of role, since saving one is refused
    // from here on.
    signIn(AppRoles::accountant);
    EXPECT_THROW(deliveries.recordDelivery(studentId, motherId), AuthorizationException);
    EXPECT_THROW(deliveries.setGuardianAuthorization(motherId, false), AuthorizationException);
    EXPECT_THROW(deliveries.callFamilyTogether(studentId), AuthorizationException);
    EXPECT_THROW(deliveries.guardians(studentId), AuthorizationException);
    EXPECT_THROW(addMother(studentId), AuthorizationException);
    // One count at the end covers the foreign guardian, the failed insert and the missing right:
    // after all of them the call still has its first status.
    EXPECT_EQ(count("calls WHERE status = 'EKRANDA_GOSTERILDI'"), 1);
    show<StudentDeliveryScreen>();
    EXPECT_THAT(shownText(), Holds("müdür veya yönetici yetkisi"));
}

TEST_F(Handover, TodayBeginsAtMidnight) {
    const Id studentId = addStudent().id;
    const Id motherId = addMother(studentId);
    // The deliveries fall at 23:59, 00:00 and 00:01, and the clock stops at 00:02 of the new day.
    // The daily list must therefore hold the last two, newest first.
    for (int minute = 0; minute < 3; ++minute) {
        deliveries.recordDelivery(studentId, motherId);
        clock.advance(1min);
    }
    EXPECT_THAT(deliveries.dailyDeliveries(),
                ElementsAre(testing::Field(&Delivery::deliveredAt, "2026-03-10T00:01:00.000"),
                            testing::Field(&Delivery::deliveredAt, "2026-03-10T00:00:00.000")));
    // No call was ever made here: a delivery is recorded without one and leaves call_id null.
    EXPECT_EQ(count("student_deliveries WHERE call_id IS NULL"), 3);
}

TEST_F(Handover, AFamilyCallSkipsTheInactiveAndTheAlreadyCalled) {
    // Inserted in this order, the inactive pupil gets id 1, the one already called id 2 and the
    // two others 3 and 4, which is why the count below asks for student_id > 2.
    const Id inactiveId = addStudent({.familyCode = "Y1", .isActive = false}).id;
    addCall(addStudent({.familyCode = "Y1"}).id);
    addStudent({.firstName = "Can", .familyCode = "Y1"});
    addStudent({.firstName = "Ece", .familyCode = "Y1"});
    // The inactive pupil only lends its family code. Of four members one is inactive and one
    // already called, which leaves 2.
    EXPECT_EQ(deliveries.callFamilyTogether(inactiveId), 2);
    EXPECT_EQ(
        count(
            "calls WHERE card_uid = 'KARDES_GRUBU' AND source_device = 'YONETIM_KARDES' AND student_id > 2"),
        2);
    EXPECT_EQ(count("call_events WHERE details = 'Can Yılmaz kardeşleriyle birlikte çağrıldı.'"), 1);

    show<StudentDeliveryScreen>();
    type(chooser, "can\n");
    click("Kardeşleri birlikte çağır");
    // By now each active member has an open call. The family is still valid, so the answer is a
    // count of 0 and not a complaint about the code.
    EXPECT_EQ(notice(), "0 kardeş için çağrı oluşturuldu.");
    // A code of white space alone names no family, whatever white space it is.
    for (const char* blank : {"' '", "char(9)", "char(160, 32)"}) {
        // The value is joined in as an SQL expression so that SQLite evaluates char(9) to a tab
        // and char(160, 32) to a no-break space and a space. All four pupils then share the same
        // code, and only the check for blanks keeps them from counting as a family.
        database().execute(std::string("UPDATE students SET sibling_group = ") + blank);
        click("Kardeşleri birlikte çağır");
        EXPECT_EQ(notice(), "Birlikte çağırmak için aynı aile koduna sahip en az iki öğrenci gerekir.")
            << blank;
    }
}

TEST_F(Handover, TheOfficeRegistersAPersonAndHandsThePupilOver) {
    const Id studentId = addStudent().id;
    // A guardian is authorised as soon as it is saved, so the right must be withdrawn to get an
    // unauthorised one.
    deliveries.setGuardianAuthorization(deliveries.saveGuardian(studentId, {"Ali Kara", "", "Komşu"}), false);
    openSection("Güvenli Öğrenci Teslimi");
    screenshot("handover-empty");
    EXPECT_FALSE(button("Teslim kişisi tanımla")->isEnabled());
    EXPECT_FALSE(button("Kardeşleri birlikte çağır")->isEnabled());

    // No field is named, so this relies on the chooser having the focus when the section opens.
    typeKeys("elif\n");
    click("Teslim kişisi tanımla");
    type("Yakınlık", "Anne");
    click("Kaydet");
    EXPECT_EQ(field("Ad soyad")->error(), "Teslim alacak kişinin adı zorunludur.");
    type("Ad soyad", "Zeynep Yılmaz");
    screenshot("handover-guardian");
    click("Kaydet");
    EXPECT_THAT(rows(), ElementsAre("Zeynep Yılmaz\nAnne • -", "Ali Kara\nKomşu • -"));

    // Without the right, the click must not even lead to the confirmation question.
    clickRow("Ali", "Teslim et");
    EXPECT_FALSE(hasDialog());
    clickRow("Zeynep", "Teslim et");
    screenshot("handover-question");
    click("Hayır");
    // Nothing may be written before the question is confirmed.
    EXPECT_EQ(count("student_deliveries"), 0);
    clickRow("Zeynep", "Teslim et");
    click("Teslim et");
    EXPECT_THAT(shownText(), Holds("Bugünkü teslimler (1)"));
    EXPECT_THAT(rows(), Contains("Elif Yılmaz → Zeynep Yılmaz\n2026-03-09T23:59:00.000"));
    screenshot("handover");

    clickRow("Ali", "Yetkilendir");
    clickRow("Zeynep", "Yetkiyi kaldır");
    EXPECT_EQ(database().text("SELECT GROUP_CONCAT(full_name) FROM student_guardians WHERE is_authorized"),
              "Ali Kara");
}

TEST_F(Handover, AnOfflineManagementPcSendsTheDeskToTheCallComputer) {
    // Pupils, guardian and call are set up before the role changes, because adding a guardian is
    // refused afterwards.
    const Id elif = addStudent({.familyCode = "Y1"}).id;
    addStudent({.firstName = "Can", .familyCode = "Y1"});
    const Id motherId = addMother(elif);
    addCall(elif);
    qputenv("MEROVIA_ROLE", "yonetim");
    // Authorised guardians are counted separately because withdrawing a right changes a row
    // without changing the number of rows.
    const qint64 before = count("calls") + count("call_events") + count("student_guardians") +
                          count("student_guardians WHERE is_authorized = 1") + count("student_deliveries");

    show<StudentDeliveryScreen>();
    EXPECT_THAT(shownText(),
                Holds("Bu bilgisayar çevrimdışı çalışıyor: teslim, kardeş çağrısı ve teslim kişisi "
                      "değişiklikleri çağrı bilgisayarına aktarılamadığı için burada yapılamaz."));
    type(chooser, "elif\n");
    click("Kardeşleri birlikte çağır");
    EXPECT_EQ(notice(),
              "Çevrimdışı yönetim bilgisayarında kardeşler birlikte çağrılamaz, çünkü bu değişiklik "
              "çağrı bilgisayarına aktarılamaz. İşlemi çağrı bilgisayarında yapın.");
    clickRow("Zeynep", "Teslim et");
    click("Teslim et");
    EXPECT_THAT(notice(), Holds("öğrenci teslimi kaydedilemez, çünkü bu değişiklik çağrı bilgisayarına"));
    clickRow("Zeynep", "Yetkiyi kaldır");
    EXPECT_THAT(notice(), Holds("teslim kişisinin yetkisi değiştirilemez"));
    click("Teslim kişisi tanımla");
    type("Ad soyad", "Ali Kara");
    click("Kaydet");
    EXPECT_THAT(notice(), Holds("teslim kişisi eklenemez, çünkü bu değişiklik çağrı bilgisayarına"));
    click("Vazgeç");
    screenshot("handover-offline");
    EXPECT_EQ(count("calls") + count("call_events") + count("student_guardians") +
                  count("student_guardians WHERE is_authorized = 1") + count("student_deliveries"),
              before);
    // Reading stays possible on the offline computer; only the changes are refused.
    EXPECT_EQ(deliveries.guardians(elif).front().id, motherId);
}

TEST_F(Handover, ARightThatWasJustWithdrawnIsRefusedVisibly) {
    const Id motherId = addMother(addStudent().id);
    show<StudentDeliveryScreen>();
    type(chooser, "elif\n");
    clickRow("Zeynep", "Teslim et");
    // The right disappears while the question is already open, so the list on screen is out of
    // date and only the check made when recording can refuse the delivery.
    deliveries.setGuardianAuthorization(motherId, false);
    click("Teslim et");
    EXPECT_EQ(notice(), "UYARI: Yetkisiz kişiye öğrenci teslim edilemez.");
    EXPECT_EQ(count("student_deliveries"), 0);
    // After the refusal the screen knows the current right, so the same click no longer opens the
    // question.
    clickRow("Zeynep", "Teslim et");
    EXPECT_FALSE(hasDialog());
}

TEST_F(Handover, NamesakesAreToldApartAndNoPersonOutstaysItsPupil) {
    // Both pupils get the same default name, so only the number tells them apart. The guardian
    // belongs to the second one, number 102.
    addStudent();
    addMother(addStudent({.classId = addClass()}).id);
    show<StudentDeliveryScreen>();
    type(chooser, "102\n");
    EXPECT_THAT(shownText(), Holds("Elif Yılmaz (No: 102 • 3 / A)"));
    EXPECT_EQ(rows().size(), 1);
    // Without the newline no pupil is chosen any more. Guardians of the former choice must vanish,
    // or a pupil could be handed to the wrong person.
    type(chooser, "Elif");
    EXPECT_THAT(rows(), ElementsAre());
}

} // namespace
} // namespace merovia::test
