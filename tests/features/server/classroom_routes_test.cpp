/*
 * Sends requests to the classroom and management routes as a teacher and as a director, and
 * compares status, body bytes and ids. The fixture makes two classes with a teacher each and three
 * pupils, so most tests can hold a teacher's own pupils against those of the other class. Ids are
 * counted from the order in which records are added, and many expected values rest on that order.
 * The fake clock gives the rows their time, and it is moved where two moments must differ.
 */
#include "base/files.h"
#include "features/calls/data/call_repository.h"
#include "features/messages/data/teacher_message_repository.h"
#include "support/school_data.h"
#include "support/server_test.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Takes the ids out of an answer whatever its list is called, by reading the first value of the
// object. The order of the rows is kept, so callers can check sorting as well.
std::vector<Id> idsIn(const ApiAnswer& answer) {
    const Json content = answer.json();
    std::vector<Id> ids;
    for (const Json& row : content.front())
        ids.push_back(row["id"]);
    return ids;
}

class Classroom : public ServerTest {
protected:
    // Members are set up in this order, and the later ones need the earlier: the clock must stand
    // before rows are dated, the teacher before the class, the class before its pupils. Elif, mert
    // and Deniz become pupils 1, 2 and 3, and Deniz's teacher gets the id after teacherId.
    FakeClock clock;
    const Id teacherId = addTeacher();
    const Id ownClass = addClass({.teacherId = teacherId});
    const Student elif = addStudent({.classId = ownClass});
    const Student mert = addStudent({.firstName = "mert", .classId = ownClass});
    const Student deniz =
        addStudent({.firstName = "Deniz", .classId = addClass({.branch = "B", .teacherId = addTeacher()})});
    const Caller teacher = Caller::ofTeacher(teacherId);
    const Caller director = callerWith(AppRoles::director);
};

TEST_F(Classroom, ListsPupilsAndClasses) {
    // Ada is first by name but inactive, and so comes last in both lists. The small m of mert
    // sorts between Elif and Zehra, which shows that case does not count.
    const Student left =
        addStudent({.firstName = "Ada", .classId = ownClass, .photoPath = "a.jpg", .isActive = false});
    const Student classless = addStudent({.firstName = "Zehra", .schoolNo = ""});
    addClass({.level = "1", .isActive = false});
    // The byte ff is not valid UTF-8. The answer must still be valid JSON, so the surname arrives
    // as A and a replacement character.
    database().execute("UPDATE students SET last_name = CAST(x'41ff' AS TEXT) WHERE id = ?", {classless.id});

    EXPECT_THAT(idsIn(teacher.get("/api/students")), ElementsAre(elif.id, mert.id, left.id));
    EXPECT_THAT(idsIn(director.get("/api/students")),
                ElementsAre(deniz.id, elif.id, mert.id, classless.id, left.id));
    const Json pupils = director.get("/api/students").json()["students"];
    EXPECT_EQ(
        toJsonText(pupils[3]),
        R"({"id":5,"school_no":null,"first_name":"Zehra","last_name":"A�","class_id":null,"class":"",)"
        R"("guardian_name":"Zeynep Yılmaz","guardian_phone":"+905320000000","photo_available":false,"is_active":true,)"
        R"("updated_at":"2026-03-09T14:05:00.000"})");
    // Only the path is looked at here: the test makes no a.jpg, yet the flag is true.
    EXPECT_EQ(pupils[4]["photo_available"], true);
    EXPECT_EQ(director.get("/api/classes").bytes,
              R"({"classes":[{"id":1,"level":"3","branch":"A"},{"id":2,"level":"3","branch":"B"}]})");
}

TEST_F(Classroom, FiltersCallsByQueryAndClass) {
    // These become calls 1 to 5. Calls 2, 3 and 5 are active, and call 5 is the only one outside
    // the teacher's class. The fourth pupil is made for the cancelled call.
    addCall(elif.id, {.status = "TESLIM_EDILDI"});
    addCall(mert.id, {.status = "HAZIRLANIYOR"});
    addCall(elif.id);
    addCall(addStudent({.classId = ownClass}).id, {.status = "IPTAL_EDILDI"});
    addCall(deniz.id);
    const struct {
        const char* query;
        std::vector<Id> forTeacher;
        std::vector<Id> forDirector;
    } cases[] = {
        {"", {1, 2, 3, 4}, {1, 2, 3, 4, 5}},
        {"after_id=abc&latest=true&active=0", {1, 2, 3, 4}, {1, 2, 3, 4, 5}},
        {"after_id=-7&active=1", {2, 3}, {2, 3, 5}},
        {"after_id=%32", {3, 4}, {3, 4, 5}},
        {"after_id=2&active=1", {3}, {3, 5}},
        {"after_id=0&latest=1", {4}, {5}},
        {"after_id=4&latest=1", {}, {5}},
        {"latest=1&active=1", {3}, {5}},
    };
    // Only the exact value 1 switches latest or active on, and an unreadable or negative after_id
    // counts from the start. %32 is an encoded 2. With after_id=4&latest=1 the teacher gets
    // nothing, since the newest own call is number 4 itself, while the director gets 5.
    for (const auto& [query, forTeacher, forDirector] : cases) {
        EXPECT_EQ(idsIn(teacher.get(QString("/api/calls?") + query)), forTeacher) << query;
        EXPECT_EQ(idsIn(director.get(QString("/api/calls?") + query)), forDirector) << query;
    }
    // A user account that merely has the teacher role sees no calls at all, not those of the whole
    // school.
    EXPECT_THAT(idsIn(callerWith(AppRoles::teacher).get("/api/calls")), IsEmpty());
    EXPECT_EQ(
        director.get("/api/calls?latest=1").bytes,
        R"({"calls":[{"id":5,"student_id":3,"student_name":"Deniz Yılmaz","class":"3 / B",)"
        R"("called_at":"2026-03-09T14:05:00.000","status":"EKRANDA_GOSTERILDI","photo_available":false}]})");

    // Calls 6 to 125, all of the teacher's own pupils, so both callers must get the same page. An
    // answer holds at most 100 calls and starts with the oldest, so it ends at 105 and the next
    // request can go on from there.
    database().transaction([this] {
        for (int index = 0; index < 120; ++index)
            addCall(index % 2 ? elif.id : mert.id, {.status = "TESLIM_EDILDI"});
    });
    for (const Caller& caller : {teacher, director}) {
        const std::vector<Id> ids = idsIn(caller.get("/api/calls?after_id=5"));
        EXPECT_THAT(std::tuple(ids.size(), ids.front(), ids.back()), testing::FieldsAre(100, 6, 105));
    }
}

TEST_F(Classroom, NoPollWalksTheHistoryOfCalls) {
    CallRepository().ensureIndexes();
    addCall(elif.id);
    // Adds 50,000 closed calls, ids 2 to 50001, all of Deniz. For the first teacher they are
    // foreign rows between call 1 and the end of the table, which a careless query would step
    // through before it finds anything or gives up.
    database().execute(R"(
        WITH RECURSIVE counter (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM counter WHERE n < 50000)
        INSERT INTO calls (student_id, card_uid, target_unit, status, created_at)
        SELECT ?, 'PIN', 'ANA_CAGRI', 'TESLIM_EDILDI', '2025-01-01T00:00:00.000' FROM counter)",
                       {deniz.id});
    // sqlite_stmt lists the prepared statements with the virtual machine steps each has run. The
    // difference between two sums is the work of one request, which does not vary with the speed
    // of the PC as a time would.
    const auto stepsSoFar = [] { return database().integer("SELECT SUM(nstep) FROM sqlite_stmt").value(); };

    for (const Caller& caller : {teacher, Caller::ofTeacher(teacherId + 1), director}) {
        for (const char* query :
             {"after_id=0&active=1", "after_id=0&latest=1", "after_id=1", "after_id=50001"}) {
            const qint64 before = stepsSoFar();
            EXPECT_EQ(caller.get(QString("/api/calls?") + query).status, 200);
            // Reading 50,000 rows takes at least a step for each, so a query that walks them
            // cannot stay below 10,000.
            EXPECT_LT(stepsSoFar() - before, 10'000) << query;
        }
    }
}

TEST_F(Classroom, ATeacherCallsAnOwnPupilOnceAndSeesTheCallThrough) {
    const auto call = [this](const Json& studentId) {
        return teacher.post("/api/calls", {{"student_id", studentId}});
    };
    for (const Json& invalid : {Json(), Json("bir"), Json(0), Json(1.5)})
        EXPECT_EQ(call(invalid).outcome(), "400 Öğrenci seçimi geçersiz.") << invalid;
    // A pupil of another class, an inactive pupil of the own class and an id that does not exist
    // all get the same answer.
    for (const Id foreign : {deniz.id, addStudent({.classId = ownClass, .isActive = false}).id, Id(999)})
        EXPECT_EQ(call(foreign).outcome(), "403 Bu öğrenci öğretmenin sorumlu sınıfında değil.");

    // Text made of digits is taken as a number. The id is 1, so none of the refused requests
    // before it left a call behind.
    EXPECT_EQ(call("1").bytes, R"({"ok":true,"call_id":1})");
    EXPECT_EQ(call(elif.id).outcome(), "409 Öğrenci için zaten aktif çağrı var.");
    EXPECT_EQ(count("calls WHERE card_uid = 'OGRETMEN_WEB' AND source_device = 'OGRETMEN_WEB'"), 1);

    EXPECT_EQ(teacher.post("/api/calls/1/acknowledge").bytes, R"({"ok":true,"status":"HAZIRLANIYOR"})");
    // Leading zeros are accepted in this address, unlike in the management routes. Completing the
    // call ends its active state, and that is why the next request for Elif succeeds where the one
    // before got 409.
    EXPECT_EQ(teacher.post("/api/calls/01/complete").bytes, R"({"ok":true,"status":"TESLIM_EDILDI"})");
    EXPECT_EQ(call(elif.id).status, 201);
    EXPECT_EQ(director.post("/api/calls/77/complete").status, 403);
    // Digits beyond 64 bits name no call and no message; the answer says so, and nothing changes.
    const QString before = toJsonText(teacher.get("/api/calls").json());
    // The second number is 2 to the power of 64, which would wrap round to 0, and the third is one
    // more than a signed 64-bit id can hold.
    for (const char* target :
         {"/api/calls/99999999999999999999/acknowledge", "/api/calls/18446744073709551616/complete",
          "/api/messages/9223372036854775808/read"})
        EXPECT_EQ(teacher.post(target).outcome(), "400 Adresteki kayıt numarası geçersiz.") << target;
    EXPECT_EQ(director.post("/api/calls/99999999999999999999/complete").outcome(),
              "400 Adresteki kayıt numarası geçersiz.");
    EXPECT_EQ(toJsonText(teacher.get("/api/calls").json()), before);
    EXPECT_THAT(errorLog(), testing::Not(Holds("YEREL_SUNUCU_ISTEK")));

    // A call that nobody closed last evening waits for nobody this morning.
    const Id evening = addCall(mert.id, {.status = "HAZIRLANIYOR", .createdAt = Clock::now() - 12h - 1s});
    EXPECT_EQ(call(mert.id).status, 201);
    EXPECT_EQ(database().text("SELECT status FROM calls WHERE id = ?", {evening}), "ZAMAN_ASIMI");
}

TEST_F(Classroom, ATeacherReadsOnlyOwnMessages) {
    const Id own =
        TeacherMessageRepository().send({"Toplantı", "Cuma günü", "ACIL", {teacherId}}, std::nullopt);
    // Gets the id after own and goes to the other teacher, so own + 1 below is a message that
    // exists but belongs to somebody else.
    TeacherMessageRepository().send({"Nöbet", "Bahçe", "NORMAL", {teacherId + 1}}, std::nullopt);
    // Separates the time of reading, 14:06, from the time of sending, 14:05.
    clock.advance(60s);

    EXPECT_EQ(teacher.post(QString("/api/messages/%1/read").arg(own)).bytes, R"({"ok":true})");
    EXPECT_EQ(teacher.post(QString("/api/messages/%1/read").arg(own + 1)).bytes, R"({"ok":false})");
    EXPECT_EQ(teacher.get("/api/messages").bytes,
              R"({"messages":[{"id":1,"subject":"Toplantı","body":"Cuma günü","priority":"ACIL",)"
              R"("created_at":"2026-03-09T14:05:00.000","read_at":"2026-03-09T14:06:00.000",)"
              R"("reminder_count":0,"last_reminded_at":null}]})");
}

TEST_F(Classroom, APhotoIsServedOnlyForAnActivePupilWhoseFileExists) {
    // The length is given because the bytes contain a zero, where the text would otherwise end.
    const QByteArray picture("\x89PNG\0\xff", 6);
    writeFileAtomically(path("X.PNG"), picture);
    const auto photoOf = [this](const StudentData& pupil) {
        return director.get(QString("/api/students/%1/photo").arg(addStudent(pupil).id));
    };

    // A space before the path and an extension in capitals do not keep the file from being found.
    EXPECT_EQ(photoOf({.photoPath = ' ' + path("X.PNG")}).bytes, picture);
    for (const StudentData& pupil : {StudentData(),
                                     {.photoPath = path("gone.jpg")},
                                     {.photoPath = path("home")},
                                     {.photoPath = path("X.PNG"), .isActive = false}})
        EXPECT_EQ(photoOf(pupil).outcome(), "404 Fotoğraf bulunamadı.");
}

TEST_F(Classroom, ManagementChangesPupilsInTheCallersName) {
    // The text "false" is not taken for the boolean; a loose conversion could switch the pupil the
    // wrong way.
    EXPECT_EQ(director.post("/api/management/students/1/active", {{"active", "false"}}).outcome(),
              "400 Öğrenci durumu geçersiz.");
    EXPECT_EQ(director.post("/api/management/students/99999999999999999999/delete").outcome(),
              "400 Öğrenci numarası geçersiz.");
    for (const char* unknown : {"students/", "students/0/delete", "students/01/delete"})
        EXPECT_EQ(director.post(QString("/api/management/") + unknown).outcome(), "404 İşlem bulunamadı.");

    // Signs another user in on this PC. The audit entries must still name mudur, who sent the
    // requests.
    signIn(AppRoles::administrator);
    EXPECT_EQ(director.post("/api/management/students/1/active", {{"active", false}}).status, 200);
    EXPECT_EQ(director.post("/api/management/students/2/delete").status, 200);
    EXPECT_EQ(
        count(
            "audit_logs WHERE action IN ('OGRENCI_PASIF', 'OGRENCI_KALICI_SILINDI') AND actor_username = 'mudur'"),
        2);

    // Three pupils less the deleted one. Elif, now inactive, comes second, and this route writes
    // is_active as 0 or 1 where the classroom route writes true or false.
    const Json pupils = director.get("/api/management/students").json()["students"];
    ASSERT_EQ(pupils.size(), 2);
    EXPECT_THAT(toJsonText(pupils[1]), Holds(R"("is_active":0,"created_at":"2026-03-09T14:05:00.000",)"
                                             R"("updated_at":"2026-03-09T14:05:00.000","has_pin":0,)"
                                             R"("has_active_card":false,"card_order_status":null})"));
}

TEST_F(Classroom, ManagementListsAndMovesCalls) {
    addCall(elif.id, {.status = "TESLIM_EDILDI"});
    addCall(mert.id);
    addCall(deniz.id);
    const auto move = [this](const char* callId, const char* status) {
        return director.post(QString("/api/management/calls/%1/status").arg(callId), {{"status", status}});
    };

    EXPECT_EQ(move("2", "ZAMAN_ASIMI").outcome(), "400 Çağrı veya durum geçersiz.");
    EXPECT_EQ(move("99999999999999999999", "IPTAL_EDILDI").outcome(), "400 Çağrı veya durum geçersiz.");
    // Call 1 is already delivered, and a closed call cannot be moved again, so this is a conflict
    // and not bad input.
    EXPECT_EQ(move("1", "IPTAL_EDILDI").status, 409);
    EXPECT_EQ(move("2", "IPTAL_EDILDI").status, 200);

    // The plus sign decodes to a space, which is trimmed before the unit is compared. Call 2 has
    // just been cancelled, so only call 3 is active.
    EXPECT_THAT(idsIn(director.get("/api/management/calls?active=1&target_unit=+ANA_CAGRI")), ElementsAre(3));
    // Without active=1 the list holds the closed calls, newest first. A limit that cannot be read
    // falls back to a default, and a limit of 0 still gives one row.
    EXPECT_THAT(idsIn(director.get("/api/management/calls?limit=x")), ElementsAre(2, 1));
    EXPECT_THAT(idsIn(director.get("/api/management/calls?limit=0")), ElementsAre(2));
    EXPECT_THAT(idsIn(director.get("/api/management/calls?target_unit=YEMEKHANE")), IsEmpty());
}

} // namespace
} // namespace merovia::test
