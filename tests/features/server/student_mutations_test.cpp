#include "core/security/secret_store.h"
#include "features/students/data/student_pin_repository.h"
#include "features/students/data/student_pin_service.h"
#include "support/school_data.h"
#include "support/server_test.h"

namespace merovia::test {
namespace {

constexpr const char* eventRoute = "/api/offline-sync/student";
constexpr const char* pinTaken = "400 Bu 4 haneli PIN başka bir öğrenci tarafından kullanılıyor.";
constexpr const char* failed = "500 İşlem güvenli biçimde tamamlanamadı.";

Json with(Json body, const Json& changes) {
    body.update(changes);
    return body;
}

class StudentMutations : public ServerTest {
protected:
    /// Every row that these routes write.
    static QString everything() {
        QString rows;
        for (const std::string table :
             {"students", "student_pin_credentials", "school_classes", "card_orders", "notification_outbox",
              "processed_sync_events", "audit_logs"})
            database().forEach("SELECT * FROM " + table, {},
                               [&rows](const Row& row) { rows += toJsonText(row.toJson()); });
        return rows;
    }

    static Student stored(Id id) {
        return database().queryOne("SELECT * FROM students WHERE id = ?", {id}, Student::fromRow).value();
    }

    static Id holderOf(const QString& pin) {
        return StudentPinRepository()
            .findActiveStudentByPin(pin, {false, false})
            .student.value_or(Student())
            .id;
    }

    FakeClock clock;
    const Id classId = addClass({.level = "5"});
    const Student elif = addStudent(
        {.pin = "1111", .familyCode = "YILMAZ", .specialStatusColor = "RED", .photoPath = "elif.jpg"});
    const Student mert = addStudent({.firstName = "Mert", .pin = "2222"});
    const Caller director = callerWith(AppRoles::director);

    const Json form = {
        {"school_no", " 205 "}, {"first_name", "Ada"},         {"last_name", "Kaya"},
        {"class_id", classId},  {"guardian_name", "Can Kaya"}, {"guardian_phone", "0532 111 22 33"},
        {"pin", "3333"}};
    const Json event = with(form, {{"event_id", "1-1"},
                                   {"class_name", "6"},
                                   {"branch_name", "b"},
                                   {"updated_at", "2026-03-09T14:05:00"}});
};

TEST_F(StudentMutations, CreatingStoresThePupilWithPinOrderAndAuditRecord) {
    const ApiAnswer answer = director.post("/api/students", form);

    EXPECT_EQ(answer.status, 201);
    EXPECT_EQ(answer.bytes, R"({"student_id":3,"order_no":"KRT-20260309-140500-3"})");
    EXPECT_EQ(stored(3).schoolNo, "205");
    EXPECT_EQ(stored(3).classAndBranch(), "5 / A");
    EXPECT_EQ(stored(3).guardianPhone, "+905321112233");
    EXPECT_EQ(holderOf("3333"), 3);
    EXPECT_EQ(count("card_orders WHERE note = 'Uzaktan öğrenci kaydıyla otomatik oluşturuldu.'"), 1);
    EXPECT_EQ(
        auditTrail().back(),
        "UZAKTAN_OGRENCI_EKLENDI|OGRENCI|Ogrenci=3; Siparis=KRT-20260309-140500-3; PIN=DUREVIR_HASH|mudur");
}

TEST_F(StudentMutations, UpdatingKeepsWhatTheFormDoesNotHold) {
    EXPECT_EQ(director.put("/api/students/1", with(form, {{"pin", nullptr}})).bytes, R"({"student_id":1})");
    EXPECT_EQ(auditTrail().back(), "UZAKTAN_OGRENCI_GUNCELLENDI|OGRENCI|Ogrenci=1; PIN_Degisti=false|mudur");
    EXPECT_EQ(stored(1).fullName(), "Ada Kaya");
    EXPECT_EQ(std::tuple(stored(1).siblingGroup, stored(1).specialStatusColor, stored(1).photoPath),
              std::tuple(elif.siblingGroup, elif.specialStatusColor, elif.photoPath));
    EXPECT_EQ(holderOf("1111"), 1);

    EXPECT_EQ(director.put("/api/students/1", with(form, {{"pin", "1111"}})).status, 200);
    EXPECT_EQ(director.put("/api/students/1", form).status, 200);
    EXPECT_THAT(auditTrail().back(), Holds("PIN_Degisti=true"));
    EXPECT_EQ(holderOf("3333"), 1);
    EXPECT_EQ(holderOf("1111"), 0);
}

TEST_F(StudentMutations, ARefusedFormChangesNothing) {
    const std::pair<Json, const char*> cases[] = {
        {{{"school_no", " "}}, "400 school_no alanı zorunludur."},
        {{{"school_no", "20a"}}, "400 Okul numarası yalnızca rakam olmalıdır."},
        {{{"school_no", 102}}, "400 Bu okul numarası başka öğrencide kayıtlı."},
        {{{"class_id", "beş"}}, "400 Geçerli bir sınıf seçin."},
        {{{"class_id", addClass({.isActive = false})}}, "400 Seçilen sınıf aktif değil."},
        {{{"last_name", nullptr}}, "400 last_name alanı zorunludur."},
        {{{"pin", "2222"}}, pinTaken},
        {{{"pin", "22"}}, failed},
    };
    const QString before = everything();
    for (const auto& [change, outcome] : cases) {
        EXPECT_EQ(director.post("/api/students", with(form, change)).outcome(), outcome);
        EXPECT_EQ(director.put("/api/students/1", with(form, change)).outcome(), outcome);
    }
    EXPECT_EQ(director.post("/api/students", with(form, {{"pin", ""}})).outcome(),
              "400 pin alanı zorunludur.");
    EXPECT_EQ(director.post("/api/students", with(form, {{"guardian_phone", "12"}})).status, 400);
    EXPECT_EQ(director.post("/api/students", Json::array()).outcome(), "400 İstek içeriği geçersiz.");
    EXPECT_EQ(director.put("/api/students/99", form).outcome(), failed);
    EXPECT_EQ(everything(), before);
}

TEST_F(StudentMutations, APinStoredUnderALostPepperIsStillTaken) {
    SecretStore::remove(StudentPinService::pepperStoreKey, SecretScope::machine);
    EXPECT_EQ(director.post("/api/students", with(form, {{"pin", "2222"}})).outcome(), pinTaken);
}

TEST_F(StudentMutations, AnOfflineEventRegistersANewPupilOnce) {
    clock.advance(60s);
    EXPECT_EQ(director.post(eventRoute, event).bytes, R"({"ok":true,"student_id":3})");
    EXPECT_EQ(stored(3).createdAt.toIso(), "2026-03-09T11:05:00.000Z");
    EXPECT_EQ(count("school_classes WHERE level = '6' AND branch = 'b'"), 1);
    EXPECT_EQ(count("card_orders WHERE order_no = 'KRT-20260309-110600-3' AND note LIKE 'Çevrimdışı%'"), 1);
    EXPECT_EQ(auditTrail().back(),
              "CEVRIMDISI_OGRENCI_ESLESTI|SENKRONIZASYON|Ogrenci=3; OkulNo=205; Olay=1-1|mudur");

    // Even when its PIN has gone to another pupil since.
    const QString before = everything();
    EXPECT_EQ(director.post(eventRoute, with(event, {{"pin", "2222"}})).bytes,
              R"({"ok":true,"already_processed":true})");
    EXPECT_EQ(everything(), before);
}

TEST_F(StudentMutations, AnOfflineEventWinsUnlessThePupilIsNewerHere) {
    const Json change =
        with(event, {{"school_no", "101"}, {"class_name", "5"}, {"branch_name", "a"}, {"pin", nullptr}});
    const QString before = everything();
    EXPECT_EQ(director.post(eventRoute, with(change, {{"updated_at", "2026-03-09T11:04:59Z"}})).bytes,
              R"({"ok":false,"conflict":true,"message":"Çağrı bilgisayarındaki kayıt daha yeni."})");
    EXPECT_EQ(everything(), before);

    EXPECT_EQ(director.post(eventRoute, change).bytes, R"({"ok":true,"student_id":1})");
    EXPECT_EQ(stored(1).classId, classId);
    EXPECT_EQ(stored(1).specialStatusColor, "NONE");
    EXPECT_EQ(stored(1).photoPath, elif.photoPath);
    EXPECT_EQ(holderOf("1111"), 1);
}

TEST_F(StudentMutations, ARefusedEventChangesNothing) {
    const std::pair<Json, const char*> cases[] = {
        {{{"event_id", ""}}, "400 event_id alanı zorunludur."},
        {{{"updated_at", "dün"}}, "400 Çevrimdışı öğrenci kaydı geçersiz."},
        {{{"school_no", "A1"}}, "400 Çevrimdışı öğrenci kaydı geçersiz."},
        {{{"pin", ""}}, "400 Yeni öğrenci için PIN bulunamadı."},
        {{{"pin", "2222"}}, pinTaken},
        {{{"pin", "2222"}, {"school_no", "101"}}, pinTaken},
    };
    const QString before = everything();
    for (const auto& [change, outcome] : cases)
        EXPECT_EQ(director.post(eventRoute, with(event, change)).outcome(), outcome);
    EXPECT_EQ(everything(), before);
}

} // namespace
} // namespace merovia::test
