/*
 * Exercises AdminRepository against a real database: saving and ordering classes, renaming them in
 * pupil records, giving teachers login codes, PIN rules, the audit trail and access rights. The
 * fixture signs in first, because the repository refuses callers without the right role. Several
 * tests rely on ids being given from 1 upwards in the order of insertion.
 */
#include "features/school/data/admin_repository.h"

#include "support/school_data.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;

class SchoolAdministration : public SchoolTest {
protected:
    SchoolAdministration() { signIn(); }

    // Keeps the repository's order, so the tests can check the sorting as well.
    QStringList classNames(AdminRepository::Classes which) const {
        QStringList names;
        for (const SchoolClass& schoolClass : school.getClasses(which))
            names << schoolClass.name();
        return names;
    }

    // Saves the draft and reads the code back, as the saved code may differ from the one asked
    // for.
    QString codeOf(const StaffDraft& teacher) const {
        return school.teacherLoginCode(school.saveStaff(teacher)).value_or("none");
    }

    AdminRepository school;
};

TEST_F(SchoolAdministration, ClassesAreNormalisedOrderedAndAudited) {
    // Spaces are cut off and the branch is put in capitals, so this class becomes "1 / I".
    const Id first = school.saveClass({.level = " 1 ", .branch = " i "});
    school.saveClass({.level = "2", .branch = "A"});
    school.saveClass({.level = "10", .branch = "A"});
    school.setClassActive(first, false);
    addStudent({.classId = first, .isActive = false});

    // Levels are compared as text, which puts "10" before "2". The inactive class comes last,
    // although "1" would sort first.
    EXPECT_THAT(classNames(AdminRepository::Classes::All), ElementsAre("10 / A", "2 / A", "1 / I"));
    EXPECT_THAT(classNames(AdminRepository::Classes::OnlyActive), ElementsAre("10 / A", "2 / A"));
    // The class's only pupil is inactive and is counted nevertheless.
    EXPECT_EQ(school.getClasses().back().studentCount, 1);
    EXPECT_EQ(auditTrail().first(),
              "SINIF_EKLENDI|OKUL_YONETIMI|Sinif=1; Seviye=1; Sube=I; Aktif=true|mudur");

    // The small "a" is normalised before the comparison, so this collides with the existing "2 /
    // A".
    EXPECT_THROW(school.saveClass({.id = first, .level = "2", .branch = "a"}), DuplicateError);
    EXPECT_EQ(messageOf([&] { school.saveClass({.id = 99}); }), "Sınıf güncellenemedi.");
    EXPECT_EQ(messageOf([&] { school.setClassActive(99, true); }), "Sınıf durumu güncellenemedi.");
    // The last entry is still the one from the successful change above: the three failed attempts
    // left no trace in the audit.
    EXPECT_EQ(auditTrail().last(), "SINIF_PASIF|OKUL_YONETIMI|Sinif=1|mudur");
}

TEST_F(SchoolAdministration, ARenamedClassRenamesItInItsPupilsRecords) {
    const Id fifth = school.saveClass({.level = "5", .branch = "A"});
    const Id other = school.saveClass({.level = "5", .branch = "B"});
    const Student pupil = addStudent({.classId = fifth});
    const Student neighbour = addStudent({.classId = other});
    // Kept to show that the rename does not mark the pupil's record as changed.
    const QString updatedAt =
        database().text("SELECT updated_at FROM students WHERE id = ?", {pupil.id}).value();

    school.saveClass({.id = fifth, .level = "6", .branch = "ç"});
    const auto classOf = [](Id id) {
        // Pupil rows carry their own copy of the class and branch names, so a rename has to reach
        // them too. The neighbour with the same level must stay as it was.
        return database().text("SELECT class_name || ' / ' || branch_name FROM students WHERE id = ?", {id});
    };
    EXPECT_EQ(classOf(pupil.id), "6 / Ç");
    EXPECT_EQ(classOf(neighbour.id), "5 / B");
    EXPECT_EQ(database().text("SELECT updated_at FROM students WHERE id = ?", {pupil.id}), updatedAt);
}

TEST_F(SchoolAdministration, ATeacherGetsTheWishedOrTheLowestFreeCodeAndKeepsIt) {
    addTeacher({.loginCode = "1000"});
    addTeacher({.loginCode = "1002"});
    // The two are no longer teachers, yet their codes 1000 and 1002 stay taken.
    database().execute("UPDATE staff_members SET staff_type = 'GOREVLI'");

    EXPECT_EQ(codeOf({.pin = "1111", .teacherLoginCode = " 0042 "}), "0042");
    // 0042 is in use by now, so the lowest free code from 1000 up is given: 1001. The next wish
    // has five digits and is passed over for 1003.
    EXPECT_EQ(codeOf({.pin = "1111", .teacherLoginCode = "0042"}), "1001");
    EXPECT_EQ(codeOf({.pin = "1111", .teacherLoginCode = "12345"}), "1003");
    // Staff member 3 is the first one saved here. An existing code wins over a new wish.
    EXPECT_EQ(codeOf({.id = 3, .teacherLoginCode = "5555"}), "0042");

    database().execute("UPDATE staff_members SET remote_login_code = NULL WHERE id = 3");
    database().execute("UPDATE staff_members SET remote_login_code = 'ab' WHERE id = 4");
    // Called for its effect on the codes, not for the list: a missing or malformed code is
    // replaced. Number 3 gets 1001, which number 4 no longer holds, and number 4 gets 1004, as
    // 1002 and 1003 are taken.
    school.getStaff(StaffTypes::teacher);
    EXPECT_EQ(school.teacherLoginCode(3), "1001");
    EXPECT_EQ(school.teacherLoginCode(4), "1004");
}

TEST_F(SchoolAdministration, NoTeacherIsSavedWithoutAPinAndANewOneEndsALock) {
    const Id id = addTeacher({.pin = std::nullopt});
    // In turn: a new teacher without a PIN, a PIN of three digits, an existing teacher who has
    // none and is given none, and an id that does not exist.
    const std::pair<StaffDraft, const char*> refusals[] = {
        {{}, "Yeni öğretmen için 4 haneli PIN zorunludur."},
        {{.pin = "123"}, "Öğretmen PIN’i tam 4 rakam olmalıdır."},
        {{.id = id}, "Bu öğretmen için 4 haneli uzaktan giriş PIN’i belirleyin."},
        {{.id = 99, .pin = "1234"}, "Personel güncellenemedi."},
    };
    for (const auto& refused : refusals)
        EXPECT_EQ(messageOf([&] { school.saveStaff(refused.first); }), refused.second);

    // Locks the teacher far into the future; saving a new PIN has to clear both the count and the
    // lock.
    database().execute(
        "UPDATE staff_members SET remote_failed_login_count = 5, remote_locked_until = '2099'");
    school.saveStaff({.id = id, .pin = "1234"});
    // The PIN rules hold for teachers only. For other staff the "x" is neither refused nor stored,
    // as UzaktanPinDegisti=false shows below.
    school.saveStaff({.staffType = StaffTypes::other, .pin = "x"});
    EXPECT_EQ(count("staff_members WHERE remote_failed_login_count > 0 OR remote_locked_until NOT NULL"), 0);
    // Exactly two entries, so the four refused drafts were not audited.
    EXPECT_THAT(
        auditTrail(),
        ElementsAre(
            "PERSONEL_GUNCELLENDI|OKUL_YONETIMI|Personel=1; Tur=OGRETMEN; Aktif=true; UzaktanPinDegisti=true|mudur",
            "PERSONEL_EKLENDI|OKUL_YONETIMI|Personel=2; Tur=GOREVLI; Aktif=true; UzaktanPinDegisti=false|mudur"));
}

TEST_F(SchoolAdministration, AReaderOfReportsMayListClassesAndNothingElse) {
    const Id teacher = addTeacher();
    const Id schoolClass = addClass();
    signIn(AppRoles::accountant);
    EXPECT_EQ(school.getClasses().size(), 1);
    // Some of these arguments would be refused for their content as well, such as the empty class.
    // The expected exception shows that the right is checked before the data.
    const std::function<void()> operations[] = {
        [&] { school.saveClass({}); },
        [&] { school.setClassActive(schoolClass, false); },
        [&] { school.getStaff(StaffTypes::teacher); },
        [&] { school.getActiveTeachers(); },
        [&] { school.saveStaff({.id = teacher}); },
        [&] { school.setStaffActive(teacher, false); },
        [&] { school.deleteStaffPermanently(teacher); },
        [&] { school.teacherLoginCode(teacher); },
        [&] { school.nextTeacherLoginCode(); },
    };
    for (const auto& operation : operations)
        EXPECT_THROW(operation(), AuthorizationException);
    // This role may not read reports, so even the list of classes is closed to it.
    signIn(AppRoles::callUnit);
    EXPECT_THROW(school.getClasses(), AuthorizationException);
}

} // namespace
} // namespace merovia::test
