/*
 * Sends new, changed and faulty pupils as a director to the student routes and the offline event
 * route, then compares the answer, the stored rows and the audit trail. The fixture starts at
 * 14:05:00 local time on 2026-03-09, 11:05:00 UTC, and adds pupils 1 and 2, so the next one stored
 * is number 3. Tests take a valid form or event and override the fields they are about. For
 * refusals, a text snapshot of the tables before the calls must equal the one after them.
 */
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

// The body is a copy, so the shared form and event stay as they are. A null in the changes is sent
// as null; it does not remove the key.
Json with(Json body, const Json& changes) {
    body.update(changes);
    return body;
}

// Fields are initialised in the order they are declared, and the order matters: the clock must
// stand before pupils are added, classId before form reads it, and form before event copies it.
class StudentMutations : public ServerTest {
protected:
    /// Every row that these routes write.
    static QString everything() {
        // Joins all rows into one text. The audit log, the outbox and the processed events are
        // included, so a refusal that leaves no more than a trace there is noticed too.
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

    // The two false options keep the lookup from recording an attempt or renewing a hash, so
    // checking changes nothing. If no active pupil holds the PIN, the id of an empty Student comes
    // back, which is 0.
    static Id holderOf(const QString& pin) {
        return StudentPinRepository()
            .findActiveStudentByPin(pin, {false, false})
            .student.value_or(Student())
            .id;
    }

    FakeClock clock;
    const Id classId = addClass({.level = "5"});
    // Elif has school number 101 and Mert 102; later cases use these numbers to hit a stored
    // pupil.
    const Student elif = addStudent(
        {.pin = "1111", .familyCode = "YILMAZ", .specialStatusColor = "RED", .photoPath = "elif.jpg"});
    const Student mert = addStudent({.firstName = "Mert", .pin = "2222"});
    const Caller director = callerWith(AppRoles::director);

    const Json form = {
        {"school_no", " 205 "}, {"first_name", "Ada"},         {"last_name", "Kaya"},
        {"class_id", classId},  {"guardian_name", "Can Kaya"}, {"guardian_phone", "0532 111 22 33"},
        {"pin", "3333"}};
    // Names its class, and 6 / b does not exist yet, so taking the event has to add it. The time
    // has no offset and is read as local: 14:05:00 is 11:05:00 UTC.
    const Json event = with(form, {{"event_id", "1-1"},
                                   {"class_name", "6"},
                                   {"branch_name", "b"},
                                   {"updated_at", "2026-03-09T14:05:00"}});
};

TEST_F(StudentMutations, CreatingStoresThePupilWithPinOrderAndAuditRecord) {
    const ApiAnswer answer = director.post("/api/students", form);

    EXPECT_EQ(answer.status, 201);
    // The order number joins the clock's local date and time with the pupil's id.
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
    // A null PIN on an update means no change, so 1111 still leads to pupil 1 afterwards.
    EXPECT_EQ(director.put("/api/students/1", with(form, {{"pin", nullptr}})).bytes, R"({"student_id":1})");
    EXPECT_EQ(auditTrail().back(), "UZAKTAN_OGRENCI_GUNCELLENDI|OGRENCI|Ogrenci=1; PIN_Degisti=false|mudur");
    EXPECT_EQ(stored(1).fullName(), "Ada Kaya");
    EXPECT_EQ(std::tuple(stored(1).siblingGroup, stored(1).specialStatusColor, stored(1).photoPath),
              std::tuple(elif.siblingGroup, elif.specialStatusColor, elif.photoPath));
    EXPECT_EQ(holderOf("1111"), 1);

    // Sending a pupil's own PIN again is not refused as taken. The next save moves the pupil to
    // 3333, which must free 1111.
    EXPECT_EQ(director.put("/api/students/1", with(form, {{"pin", "1111"}})).status, 200);
    EXPECT_EQ(director.put("/api/students/1", form).status, 200);
    EXPECT_THAT(auditTrail().back(), Holds("PIN_Degisti=true"));
    EXPECT_EQ(holderOf("3333"), 1);
    EXPECT_EQ(holderOf("1111"), 0);
}

TEST_F(StudentMutations, APupilChangedSinceItWasListedIsNotSavedOver) {
    const Json listed = director.get("/api/students").json()["students"][0];
    EXPECT_EQ(listed["updated_at"], "2026-03-09T14:05:00.000");
    const Json edit = with(form, {{"pin", ""}, {"expected_updated_at", listed["updated_at"]}});
    // The office changes the guardian's phone meanwhile.
    database().execute("UPDATE students SET guardian_phone = '+905559998877', updated_at = ? WHERE id = 1",
                       {"2026-03-09T14:06:00.000"});
    // Taken after the direct update, so the office's phone number is part of what the refused save
    // must leave alone.
    const QString before = everything();
    EXPECT_EQ(
        director.put("/api/students/1", edit).outcome(),
        "409 Bu kayıt siz düzenlerken başka bir bilgisayarda değiştirildi. Kaydı yeniden açıp değişikliğinizi "
        "tekrar yapın.");
    EXPECT_EQ(everything(), before);

    EXPECT_EQ(
        director.put("/api/students/1", with(edit, {{"expected_updated_at", "2026-03-09T14:06:00.000"}}))
            .status,
        200);
    EXPECT_EQ(stored(1).guardianName, "Can Kaya");
    // Without the field the save goes as before, over whatever is stored.
    EXPECT_EQ(director.put("/api/students/2", with(form, {{"school_no", "206"}, {"pin", ""}})).status, 200);
    EXPECT_EQ(stored(2).fullName(), "Ada Kaya");
}

TEST_F(StudentMutations, ARefusedFormChangesNothing) {
    // 102 is Mert's number, sent as a JSON number, and must still be recognised as taken. 2222 is
    // Mert's PIN.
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
    // Building the cases has already added an inactive class, so the snapshot must come after them
    // or the last comparison would fail.
    const QString before = everything();
    for (const auto& [change, outcome] : cases) {
        EXPECT_EQ(director.post("/api/students", with(form, change)).outcome(), outcome);
        EXPECT_EQ(director.put("/api/students/1", with(form, change)).outcome(), outcome);
    }
    // A blank PIN is refused just for a new pupil. An update takes it as no change, so it cannot
    // stand in the list that goes to both routes.
    EXPECT_EQ(director.post("/api/students", with(form, {{"pin", ""}})).outcome(),
              "400 pin alanı zorunludur.");
    EXPECT_EQ(director.post("/api/students", with(form, {{"guardian_phone", "12"}})).status, 400);
    EXPECT_EQ(director.post("/api/students", Json::array()).outcome(), "400 İstek içeriği geçersiz.");
    EXPECT_EQ(director.put("/api/students/99", form).outcome(), failed);
    EXPECT_EQ(everything(), before);
}

/// Texts that no form lets through, each with the field it is sent in and the answer that names that field.
struct HostileText {
    const char* key;
    Json value;
    const char* outcome;
};

// An escape takes exactly four hex digits after the u, so the school number ending in 20605 is 20,
// U+2060 and 5. The long phone has 14 + 40 + 1 = 55 characters against a limit of 30, and its last
// digit keeps the blanks inside, where trimming the ends cannot remove them.
std::vector<HostileText> hostileTexts() {
    // The length is given because a string made from the literal alone would stop at the zero
    // character and hold just Ali.
    const std::string nul("Ali\0", 4);
    return {
        {"first_name", nul, "400 first_name alanı kontrol karakteri veya yön işareti içeremez."},
        {"last_name", "Kaya\u0007", "400 last_name alanı kontrol karakteri veya yön işareti içeremez."},
        {"guardian_name", "Can\u001b[2J",
         "400 guardian_name alanı kontrol karakteri veya yön işareti içeremez."},
        {"first_name", "Ali\r\nVeli", "400 first_name alanı kontrol karakteri veya yön işareti içeremez."},
        {"last_name", "\u202eayaK", "400 last_name alanı kontrol karakteri veya yön işareti içeremez."},
        {"guardian_name", "Can\u200f Kaya",
         "400 guardian_name alanı kontrol karakteri veya yön işareti içeremez."},
        {"first_name", std::string(1'000'000, 'a'), "400 first_name alanı en fazla 100 karakter olabilir."},
        {"school_no", std::string(21, '1'), "400 school_no alanı en fazla 20 karakter olabilir."},
        {"guardian_phone", "0532 111 22 33" + std::string(40, ' ') + "4",
         "400 guardian_phone alanı en fazla 30 karakter olabilir."},
        {"first_name", Json::array({"Ali"}), "400 first_name alanı metin olmalıdır."},
        // Letters that are shown as nothing, so that "Al\u200bi" would pass for Ali.
        {"first_name", "Al\u200bi", "400 first_name alanı görünmeyen karakter içeremez."},
        {"last_name", "Ka\ufeffya", "400 last_name alanı görünmeyen karakter içeremez."},
        {"guardian_name", "Can\u00adKaya", "400 guardian_name alanı görünmeyen karakter içeremez."},
        {"first_name", "Ali\u180e", "400 first_name alanı görünmeyen karakter içeremez."},
        {"last_name", "Kaya\u3164", "400 last_name alanı görünmeyen karakter içeremez."},
        {"guardian_name", "Can\U000e0041", "400 guardian_name alanı görünmeyen karakter içeremez."},
        {"school_no", "20\u20605", "400 school_no alanı görünmeyen karakter içeremez."},
        {"guardian_name", {{"ad", "Can"}}, "400 guardian_name alanı metin olmalıdır."},
    };
}

/// The body with a second value for the key, which a JSON object cannot hold.
QByteArray withRepeatedKey(const Json& body, const char* key) {
    // Puts the extra pair first and joins on the body's own text without its opening brace. The
    // body must not be empty, or nothing would follow the comma.
    return QByteArray(R"({")") + key + R"(":"Eve",)" + toJsonBytes(body).sliced(1);
}

TEST_F(StudentMutations, HostileTextIsRefusedOnEveryRouteAndNothingIsStored) {
    const QString before = everything();
    for (const auto& [key, value, outcome] : hostileTexts()) {
        const Json change = {{key, value}};
        EXPECT_EQ(director.post("/api/students", with(form, change)).outcome(), outcome) << key;
        EXPECT_EQ(director.put("/api/students/1", with(form, change)).outcome(), outcome) << key;
        EXPECT_EQ(director.post(eventRoute, with(event, change)).outcome(), outcome) << key;
    }
    const char* repeated = "400 first_name alanı birden fazla kez gönderildi.";
    EXPECT_EQ(director.send("POST", "/api/students", withRepeatedKey(form, "first_name")).outcome(),
              repeated);
    EXPECT_EQ(director.send("PUT", "/api/students/1", withRepeatedKey(form, "first_name")).outcome(),
              repeated);
    EXPECT_EQ(director.send("POST", eventRoute, withRepeatedKey(event, "first_name")).outcome(), repeated);
    EXPECT_EQ(everything(), before);
}

TEST_F(StudentMutations, AnOfflineEventKeepsToTheFieldsOfThePupilAndClassForms) {
    // Most lengths are one over the limit: 21 for 20, 101 for 100, 2001 for 2000. The class name
    // is far over, with 1,048,576 characters for 40. In the last case the note is just blanks and
    // a line break, which does not count as an explanation.
    const std::pair<Json, const char*> cases[] = {
        {{{"class_name", std::string(1 << 20, '5')}}, "400 class_name alanı en fazla 40 karakter olabilir."},
        {{{"branch_name", "A\u202e"}}, "400 branch_name alanı kontrol karakteri veya yön işareti içeremez."},
        {{{"branch_name", std::string(21, 'B')}}, "400 branch_name alanı en fazla 20 karakter olabilir."},
        {{{"class_name", Json::array({5})}}, "400 class_name alanı metin olmalıdır."},
        {{{"sibling_group", std::string("AİLE") + '\0'}},
         "400 sibling_group alanı kontrol karakteri veya yön işareti içeremez."},
        {{{"special_status_color", {{"renk", "RED"}}}}, "400 special_status_color alanı metin olmalıdır."},
        {{{"special_status_note", "Alerji\u001b"}},
         "400 special_status_note alanı kontrol karakteri veya yön işareti içeremez."},
        {{{"special_status_note", std::string(2001, 'x')}},
         "400 special_status_note alanı en fazla 2000 karakter olabilir."},
        {{{"event_id", std::string(101, '1')}}, "400 event_id alanı en fazla 100 karakter olabilir."},
        {{{"branch_name", "A\u200b"}}, "400 branch_name alanı görünmeyen karakter içeremez."},
        {{{"class_name", "\u034f5"}}, "400 class_name alanı görünmeyen karakter içeremez."},
        {{{"sibling_group", "AİLE\ufe0f"}}, "400 sibling_group alanı görünmeyen karakter içeremez."},
        // The pupil form asks what a colour means.
        {{{"special_status_color", "RED"}}, "400 Seçilen rengin anlamını açıklayın."},
        {{{"special_status_color", "GREEN"}, {"special_status_note", " \r\n "}},
         "400 Seçilen rengin anlamını açıklayın."},
    };
    const QString before = everything();
    for (const auto& [change, outcome] : cases)
        EXPECT_EQ(director.post(eventRoute, with(event, change)).outcome(), outcome) << change;
    EXPECT_EQ(everything(), before);

    // A note may break into lines, and a number is still taken as its text.
    const Json fitting = with(event, {{"special_status_color", "ORANGE"},
                                      {"special_status_note", "Fıstık alerjisi.\r\nİlacı çantasında."},
                                      {"class_name", 6},
                                      {"first_name", "Ays\u0327e"}});
    EXPECT_EQ(director.post(eventRoute, fitting).bytes, R"({"ok":true,"student_id":3})");
    EXPECT_EQ(stored(3).specialStatusNote, "Fıstık alerjisi.\r\nİlacı çantasında.");
    EXPECT_EQ(stored(3).className, "6");
    EXPECT_EQ(stored(3).firstName, "Ayşe");
}

TEST_F(StudentMutations, NamesAreStoredComposedSoThatASearchFindsThem) {
    const Json decomposed = with(form, {{"first_name", "Ays\u0327e"}, {"last_name", "Og\u0306uz"}});
    EXPECT_EQ(director.post("/api/students", decomposed).status, 201);
    EXPECT_EQ(stored(3).fullName(), "Ayşe Oğuz");
    // The two spellings look alike on screen, but the query compares the characters stored. With s
    // and U+0327 kept apart, this count would be 0.
    EXPECT_EQ(count("students WHERE first_name = 'Ayşe' AND last_name = 'Oğuz'"), 1);
}

TEST_F(StudentMutations, APinStoredUnderALostPepperIsStillTaken) {
    // Mert's lookup hash was made with the pepper removed here and cannot be made again, so
    // comparing hashes alone would let 2222 through. The PIN has to be recognised by its stored
    // verifier.
    SecretStore::remove(StudentPinService::pepperStoreKey, SecretScope::machine);
    EXPECT_EQ(director.post("/api/students", with(form, {{"pin", "2222"}})).outcome(), pinTaken);
}

TEST_F(StudentMutations, AnOfflineEventRegistersANewPupilOnce) {
    // A minute between the event's own time and its receipt lets the checks tell them apart:
    // createdAt takes the event's 11:05:00, the order number the receipt at 11:06:00.
    clock.advance(60s);
    EXPECT_EQ(director.post(eventRoute, event).bytes, R"({"ok":true,"student_id":3})");
    EXPECT_EQ(stored(3).createdAt.toIso(), "2026-03-09T11:05:00.000Z");
    EXPECT_EQ(count("school_classes WHERE level = '6' AND branch = 'b'"), 1);
    EXPECT_EQ(count("card_orders WHERE order_no = 'KRT-20260309-110600-3' AND note LIKE 'Çevrimdışı%'"), 1);
    EXPECT_EQ(auditTrail().back(),
              "CEVRIMDISI_OGRENCI_ESLESTI|SENKRONIZASYON|Ogrenci=3; OkulNo=205; Olay=1-1|mudur");

    // Even when its PIN has gone to another pupil since.
    const QString before = everything();
    // The event id must be looked up before the PIN is checked. In the other order this repeat
    // would be refused, since 2222 is Mert's.
    EXPECT_EQ(director.post(eventRoute, with(event, {{"pin", "2222"}})).bytes,
              R"({"ok":true,"already_processed":true})");
    EXPECT_EQ(everything(), before);
}

TEST_F(StudentMutations, AnOfflineEventWinsUnlessThePupilIsNewerHere) {
    // 101 aims the event at Elif. The branch a must match the existing class 5 / A in spite of its
    // case, as the classId check below shows.
    const Json change =
        with(event, {{"school_no", "101"}, {"class_name", "5"}, {"branch_name", "a"}, {"pin", nullptr}});
    const QString before = everything();
    // Elif was stored at 11:05:00 UTC, so this event is one second too old. The next one has
    // exactly the stored time and wins: a tie is no conflict.
    EXPECT_EQ(director.post(eventRoute, with(change, {{"updated_at", "2026-03-09T11:04:59Z"}})).bytes,
              R"({"ok":false,"conflict":true,"message":"Çağrı bilgisayarındaki kayıt daha yeni."})");
    // The snapshot covers processed_sync_events, so a conflict is not noted as processed. That is
    // why the same event id 1-1 is taken up by the next call instead of being answered as a
    // repeat.
    EXPECT_EQ(everything(), before);

    EXPECT_EQ(director.post(eventRoute, change).bytes, R"({"ok":true,"student_id":1})");
    EXPECT_EQ(stored(1).classId, classId);
    // The event holds no colour, and that resets RED to NONE, where an update by form keeps it.
    EXPECT_EQ(stored(1).specialStatusColor, "NONE");
    EXPECT_EQ(stored(1).photoPath, elif.photoPath);
    EXPECT_EQ(holderOf("1111"), 1);
}

TEST_F(StudentMutations, AnEventFromAheadOfThisClockIsDatedNowAndFreezesNothing) {
    // Each call needs an event id of its own, or it would be answered as already processed.
    const auto send = [&](const char* eventId, const char* updatedAt, const char* firstName) {
        const Json change = with(event, {{"event_id", eventId},
                                         {"school_no", "101"},
                                         {"first_name", firstName},
                                         {"updated_at", updatedAt},
                                         {"pin", nullptr}});
        return director.post(eventRoute, change).bytes;
    };
    // With 2099 stored, changes made later would look older and be turned down, so the pupil is
    // dated by the clock instead.
    EXPECT_EQ(send("a", "2099-01-01T00:00:00Z", "Ela"), R"({"ok":true,"student_id":1})");
    EXPECT_EQ(stored(1).updatedAt.toIso(), "2026-03-09T11:05:00.000Z");

    clock.advance(60s);
    EXPECT_EQ(send("b", "2026-03-09T14:05:30", "Eda"), R"({"ok":true,"student_id":1})");
    EXPECT_EQ(stored(1).firstName, "Eda");

    // A pupil who was stored with such a time before is not newer than a change made since.
    database().execute("UPDATE students SET updated_at = '2099-01-01T00:00:00.000' WHERE id = 1");
    // The stored 2099 lies past the clock, so it does not count as newer and the event's 11:05:45
    // UTC replaces it. The next event, at 11:05:40, is five seconds older than that and is a
    // conflict again.
    EXPECT_EQ(send("c", "2026-03-09T14:05:45", "Ece"), R"({"ok":true,"student_id":1})");
    EXPECT_EQ(stored(1).updatedAt.toIso(), "2026-03-09T11:05:45.000Z");
    EXPECT_EQ(send("d", "2026-03-09T14:05:40", "Eren"),
              R"({"ok":false,"conflict":true,"message":"Çağrı bilgisayarındaki kayıt daha yeni."})");

    // A new pupil from ahead is registered as now, too.
    EXPECT_EQ(director.post(eventRoute, with(event, {{"updated_at", "2031-05-05T08:00:00"}})).bytes,
              R"({"ok":true,"student_id":3})");
    EXPECT_EQ(stored(3).createdAt.toIso(), "2026-03-09T11:06:00.000Z");
}

TEST_F(StudentMutations, ARefusedEventChangesNothing) {
    // 2026 has no 29 February, +99:99 is no offset, and -13:00 lies beyond -12:00, the furthest
    // west in use. The last case aims at Elif with Mert's PIN, so an update is refused like a new
    // pupil.
    const std::pair<Json, const char*> cases[] = {
        {{{"event_id", ""}}, "400 event_id alanı zorunludur."},
        {{{"updated_at", "dün"}}, "400 Çevrimdışı öğrenci kaydı geçersiz."},
        {{{"updated_at", "2026-02-29T14:05:00"}}, "400 Çevrimdışı öğrenci kaydı geçersiz."},
        {{{"updated_at", "2026-03-09T14:05:00+99:99"}}, "400 Çevrimdışı öğrenci kaydı geçersiz."},
        {{{"updated_at", "2026-03-09T14:05:00-13:00"}}, "400 Çevrimdışı öğrenci kaydı geçersiz."},
        {{{"school_no", "A1"}}, "400 Çevrimdışı öğrenci kaydı geçersiz."},
        {{{"pin", ""}}, "400 Yeni öğrenci için PIN bulunamadı."},
        {{{"pin", "2222"}}, pinTaken},
        {{{"pin", "2222"}, {"school_no", "101"}}, pinTaken},
    };
    const QString before = everything();
    for (const auto& [change, outcome] : cases)
        EXPECT_EQ(director.post(eventRoute, with(event, change)).outcome(), outcome);
    // Class 6 / b of the event does not exist, so equal snapshots also show that a refusal over
    // the PIN leaves no new class behind.
    EXPECT_EQ(everything(), before);
}

} // namespace
} // namespace merovia::test
