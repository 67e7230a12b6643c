/*
 * Drives the pupil, PIN and card repositories against a SQLite database and checks the rows and
 * audit entries behind each call as well as its result. The fixture holds the clock and signs a
 * user in, because the operations refuse anyone without the school right. Pupils come either from
 * enrol(), which takes the real path through insertWithPin, or from addStudent(), which supplies
 * one ready made. Failures are forced with triggers, taken PINs and unknown ids, to show that a
 * refused write leaves nothing half done.
 */
#include "base/files.h"
#include "base/paths.h"
#include "core/settings/system_settings.h"
#include "data/application_paths.h"
#include "features/students/data/card_repository.h"
#include "features/students/data/student_pin_repository.h"
#include "features/students/data/student_pin_service.h"
#include "features/students/data/student_registry.h"
#include "features/students/data/student_repository.h"
#include "support/school_data.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;

class Students : public SchoolTest {
protected:
    // Members are constructed before this body runs, so the sign-in already happens under the fake
    // clock.
    Students() { signIn(); }

    // The padded first name and the blank branch are there to be tidied: they should be stored as
    // "Elif" and as no branch at all.
    Id enrol(const QString& schoolNo, const QString& pin) const {
        const Student student = {
            .schoolNo = schoolNo,
            .firstName = " Elif ",
            .lastName = "Yılmaz",
            .className = "3",
            .branchName = " ",
            .specialStatusColor = "PURPLE",
            .createdAt = Clock::now(),
            .updatedAt = Clock::now(),
        };
        return students.insertWithPin(student, StudentPinService::createCredential(pin));
    }

    // Gives 0 when no active pupil holds the PIN, since the fallback is an empty Student.
    static Id holderOf(const QString& pin) {
        return StudentPinRepository().findActiveStudentByPin(pin).student.value_or(Student()).id;
    }

    FakeClock clock;
    StudentRepository students;
};

TEST_F(Students, APupilIsBornWithPinOrderNotificationAndAuditRecord) {
    const Id id = enrol(" 412 ", "0042");

    const Student stored = students.getAll().at(0);
    EXPECT_EQ(stored.schoolNo, "412");
    EXPECT_EQ(stored.fullName(), "Elif Yılmaz");
    // A blank branch has to become null, not an empty text, so that the class reads "3" with no
    // separator after it.
    EXPECT_EQ(stored.branchName, std::nullopt);
    EXPECT_EQ(stored.classAndBranch(), "3");
    // PURPLE is recorded in the audit entry below, yet it does not count as a special status.
    EXPECT_FALSE(stored.hasSpecialStatus());
    EXPECT_TRUE(stored.hasPin);
    EXPECT_EQ(stored.cardOrderStatus, "TALEP_OLUSTU");
    EXPECT_EQ(holderOf("0042"), id);
    EXPECT_EQ(count("notification_outbox WHERE entity_id = (SELECT id FROM card_orders)"), 1);
    // The order number contains a date and time, so this exact comparison only works while the
    // clock is held. The entry says that a PIN was stored, never which one.
    EXPECT_THAT(
        auditTrail(),
        ElementsAre(
            "OGRENCI_VE_KART_TALEBI_EKLENDI|OGRENCI|Ogrenci=1; Siparis=KRT-20260309-140500-1; PIN=DUREVIR_HASH; Renk=PURPLE|mudur"));
}

TEST_F(Students, AFailureOfAnyWriteLeavesNoneOfTheOthers) {
    // These are the tables that one enrolment writes to. Each takes a turn at failing, and after
    // each fault all five must be empty, so writes made before the fault have to be rolled back
    // too.
    const std::vector<std::string> tables = {"students", "student_pin_credentials", "card_orders",
                                             "notification_outbox", "audit_logs"};
    for (const std::string& broken : tables) {
        database().executeScript("CREATE TRIGGER fault BEFORE INSERT ON " + broken +
                                 " BEGIN SELECT RAISE(ABORT, 'disk'); END");
        EXPECT_THROW(enrol("412", "1234"), DatabaseError) << broken;
        // The trigger has to go before the next round, or two tables would be failing at once and
        // the later one might never be reached.
        database().executeScript("DROP TRIGGER fault");
        for (const std::string& table : tables)
            EXPECT_EQ(count(table), 0) << table << " after a fault in " << broken;
    }
}

TEST_F(Students, AnUpdateKeepsOrReplacesItsOwnPinButNeverAnothers) {
    const Student other = addStudent({.pin = "1111"});
    Student student = addStudent({.firstName = "Can", .pin = "2222"});

    student.firstName = "Caner";
    // The update carries a new name together with the taken PIN. The count below shows that the
    // name was not stored either, so the two succeed or fail as one.
    EXPECT_THROW(students.updateWithOptionalPin(student, StudentPinService::createCredential("1111")),
                 PinInUseError);
    EXPECT_THROW(enrol("999", "1111"), PinInUseError);
    EXPECT_EQ(count("students WHERE first_name = 'Caner' OR school_no = '999'"), 0);
    EXPECT_EQ(holderOf("1111"), other.id);

    // The object still says "Caner" from the refused attempt, so this call stores the name now.
    // Passing no credential leaves PIN 2222 in force.
    students.updateWithOptionalPin(student, std::nullopt);
    EXPECT_EQ(holderOf("2222"), student.id);
    students.updateWithOptionalPin(student, StudentPinService::createCredential("3333"));
    EXPECT_EQ(holderOf("2222"), 0);
    EXPECT_EQ(holderOf("3333"), student.id);
    // Exactly two entries: the refused update and the refused enrolment left none.
    EXPECT_THAT(auditTrail(),
                ElementsAre("OGRENCI_GUNCELLENDI|OGRENCI|Ogrenci=2; PIN_Degisti=false; Renk=NONE|mudur",
                            Holds("PIN_Degisti=true")));

    // An id that matches no row is reported as a failed update, whereas an empty Student is
    // refused as a wrong argument.
    student.id = 77;
    EXPECT_EQ(messageOf([&] { students.updateWithOptionalPin(student, {}); }), "Öğrenci güncellenemedi.");
    EXPECT_THROW(students.updateWithOptionalPin(Student(), {}), ArgumentError);
}

TEST_F(Students, AScopedUpdateLeavesTheRestOfTheRowAlone) {
    const Student before = addStudent({.familyCode = "A1", .photoPath = "elif.jpg"});
    // Sibling group and photo are left unset and the pupil is inactive, so any column written
    // beyond the scope would show as a loss.
    const Student sent = {.id = before.id, .firstName = "Ece", .isActive = false};
    // The updates pile up on one row, so the order of the four expectations matters. Basics
    // changes the name, Profile then clears the sibling group, State switches the pupil off, and
    // only Whole clears the photo.
    const auto stateAfter = [&](StudentScope scope) {
        EXPECT_TRUE(StudentRegistry::update(sent, scope));
        const Student stored = students.getAll().at(0);
        return QStringList{stored.firstName, stored.siblingGroup.value_or("-"), boolText(stored.isActive),
                           stored.photoPath.value_or("-")}
            .join(' ');
    };
    EXPECT_EQ(stateAfter(StudentScope::Basics), "Ece A1 true elif.jpg");
    EXPECT_EQ(stateAfter(StudentScope::Profile), "Ece - true elif.jpg");
    EXPECT_EQ(stateAfter(StudentScope::State), "Ece - false elif.jpg");
    EXPECT_EQ(stateAfter(StudentScope::Whole), "Ece - false -");
}

TEST_F(Students, SchoolNumbersAreComparedTrimmed) {
    const Id id = addStudent().id;
    // Two pupils without a number, one empty and one blank, make sure that the last check finds
    // candidates and still reports no clash.
    addStudent({.schoolNo = ""});
    addStudent({.schoolNo = " "});
    // Written straight into the table, so that the stored side has a stray space as well as the
    // number asked for.
    database().execute("UPDATE students SET school_no = ' 123' WHERE id = ?", {id});
    EXPECT_TRUE(students.schoolNumberExists(" 123 "));
    // With the pupil's own id left out of the search, keeping one's own number is no clash.
    EXPECT_FALSE(students.schoolNumberExists("123", id));
    EXPECT_FALSE(students.schoolNumberExists(" "));
}

TEST_F(Students, DeactivatingDeletesCallPhotosOnlyWhereAskedFor) {
    const Id id = addStudent().id;
    const QString photo = normalizedPath(ApplicationPaths::photosFolder("calls") + "/cagri.jpg");
    writeFileAtomically(photo, "jpeg");
    addCall(id, {.photoPath = photo});

    // The setting is not written yet, so this first deactivation must leave the photo. Activating
    // with the setting on must leave it as well; only the next deactivation removes it.
    students.setActive(id, false);
    SystemSettings::write("photo_delete_on_student_deactivate", "true", Clock::now());
    students.setActive(id, true);
    EXPECT_TRUE(QFile::exists(photo));
    EXPECT_THAT(auditTrail(), ElementsAre("OGRENCI_PASIF|OGRENCI|Ogrenci=1|mudur", Holds("OGRENCI_AKTIF")));

    students.setActive(id, false);
    EXPECT_FALSE(QFile::exists(photo));
    // The cleanup has its own audit entry, written after the one for the change of state, with the
    // number of deleted files.
    EXPECT_EQ(auditTrail().last(),
              "PASIF_OGRENCI_FOTOGRAFLARI_TEMIZLENDI|FOTOGRAF|Ogrenci=1; Silinen=1|mudur");
    EXPECT_EQ(messageOf([&] { students.setActive(9, true); }), "Öğrenci durumu güncellenemedi.");
}

TEST_F(Students, OnlyAPupilWithoutAHistoryCanBeDeleted) {
    // Enrolling also creates a card order and its notification. An order that has not moved on
    // does not prevent deletion, as the end of this test shows.
    const Id id = enrol("412", "1234");
    const std::pair<const char*, const char*> histories[] = {
        {"UPDATE card_orders SET payment_status = 'ODENDI'", "ilerlemiş kart siparişi var"},
        {"INSERT INTO calls (student_id, card_uid, target_unit, created_at) VALUES (1, 'A', 'A', 't')",
         "ilerlemiş kart siparişi var"},
        {"INSERT INTO student_deliveries (student_id, recipient_name_snapshot, delivered_at) VALUES (1, 'A', 't')",
         "geçmiş kayıtları var"},
    };
    for (const auto& [history, refusal] : histories) {
        database().execute(history);
        EXPECT_THAT(messageOf<StateError>([&] { students.deletePermanently(id); }), Holds(refusal));
        EXPECT_EQ(count("notification_outbox"), 1);
        // Undoes the history just added, so that the next refusal is caused by its own record and
        // not by the one before.
        database().executeScript(
            "UPDATE card_orders SET payment_status = 'BEKLIYOR'; DELETE FROM calls; DELETE FROM student_deliveries");
    }

    students.deletePermanently(id);
    for (const char* table : {"students", "student_pin_credentials", "card_orders", "notification_outbox"})
        EXPECT_EQ(count(table), 0) << table;
    // The pupil's rows are gone, but the audit entry about the deletion stays.
    EXPECT_EQ(auditTrail().last(), "OGRENCI_KALICI_SILINDI|OGRENCI|Ogrenci=1|mudur");
    EXPECT_EQ(messageOf([&] { students.deletePermanently(id); }),
              "Öğrenci silinemedi veya kayıt bulunamadı.");
}

TEST_F(Students, NamesAreListedInTurkishAlphabeticalOrder) {
    // The pairs differ where a plain comparison goes wrong: Ç follows C, ğ comes before r, and
    // dotless ı comes before dotted i. Case is ignored in "ismail", so there the surname decides:
    // Akın, Yıldız, Zorlu.
    const QStringList expected = {
        "Adem Kara",   "Âdem Kara",     "Ahmet Kara",   "Cem Kara",   "Çağla Kara",
        "Derya Kara",  "Doğan Kara",    "Doruk Kara",   "ılgın Kara", "Işık Kara",
        "İsmail Akın", "ismail Yıldız", "İsmail Zorlu", "Oya Kara",   "Ömer Kara",
        "Sena Kara",   "Şule Kara",     "Umut Kara",    "Ümran Kara", "Zeynep Kara",
    };
    // Added from last to first, so that a list in order of insertion cannot pass by chance.
    for (auto name = expected.rbegin(); name != expected.rend(); ++name)
        addStudent({.firstName = name->section(' ', 0, 0), .lastName = name->section(' ', 1)});

    QStringList listed;
    for (const Student& student : students.getAll())
        listed << student.firstName + ' ' + student.lastName;
    EXPECT_EQ(listed, expected);

    // A copy opened only to be read, as a backup is inspected, orders just the same.
    database().execute("VACUUM INTO ?", {path("copy.db")});
    // SQLite does not keep a custom collation in the database file. Each connection has to
    // register TURKISH itself, a read-only one included.
    Database copy(path("copy.db"), Database::Access::ReadOnly);
    EXPECT_EQ(copy.text("SELECT first_name FROM students ORDER BY first_name COLLATE TURKISH DESC"),
              "Zeynep");
    // Compared as bytes, "Çağla" or "ismail" would be greater than "Zeynep" and a row would come
    // back.
    EXPECT_EQ(copy.text("SELECT first_name FROM students WHERE first_name > 'Zeynep' COLLATE TURKISH"),
              std::nullopt);
}

TEST_F(Students, EveryOperationNeedsTheSchoolRight) {
    const Student student = addStudent();
    // The pupil is added before the change of user, so the refusals below concern an existing row.
    // Mere questions, such as whether a number or PIN is taken, are refused too.
    signIn(AppRoles::accountant);
    EXPECT_THROW(students.getAll(), AuthorizationException);
    EXPECT_THROW(enrol("9", "1234"), AuthorizationException);
    EXPECT_THROW(students.updateWithOptionalPin(student, {}), AuthorizationException);
    EXPECT_THROW(students.setActive(student.id, false), AuthorizationException);
    EXPECT_THROW(students.deletePermanently(student.id), AuthorizationException);
    EXPECT_THROW(students.schoolNumberExists("9"), AuthorizationException);
    EXPECT_THROW(StudentPinRepository().isPinInUse("1234"), AuthorizationException);
}

TEST_F(Students, ACardFindsItsPupilWhileBothAreActive) {
    const Id id = addStudent({.cardUid = "04A1B2C3"}).id;
    const auto isFound = [](const QString& typed) {
        return CardRepository().findActiveStudentByCardUid(typed).has_value();
    };
    EXPECT_TRUE(isFound(" 04 a1 b2 C3\n"));
    // Spaces and a final line break are tolerated, but a tab inside the number is not removed.
    EXPECT_FALSE(isFound("04A1\tB2C3"));
    students.setActive(id, false);
    EXPECT_FALSE(isFound("04A1B2C3"));
    students.setActive(id, true);
    // The pupil is active again at this point, so only the card's own flag can cause the miss.
    database().execute("UPDATE cards SET is_active = 0");
    EXPECT_FALSE(isFound("04A1B2C3"));
}

} // namespace
} // namespace merovia::test
