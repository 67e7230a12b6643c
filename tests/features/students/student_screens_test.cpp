/*
 * Operates the pupil list and the pupil form as a user would, through labels and buttons, and
 * compares what is shown with what reached the database, the photo folder, the logs and the
 * browser. Most tests open the list, go from there to the form, save, and then read the row back
 * through stored(). Saving a new pupil can be followed by a card order sent through WhatsApp, so
 * several tests prepare the vendor first and catch the browser call. Setting MEROVIA_ROLE turns
 * the PC into the offline management computer, which allows less and queues its changes.
 */
#include "base/files.h"
#include "data/application_paths.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/school/data/school_order_profile_repository.h"
#include "features/students/data/card_repository.h"
#include "features/students/data/student_pin_repository.h"
#include "features/students/data/student_pin_service.h"
#include "features/students/data/student_repository.h"
#include "features/students/presentation/student_form_screen.h"
#include "features/students/presentation/student_list_screen.h"
#include "support/center_test.h"
#include "support/school_data.h"
#include "support/server_test.h"
#include "support/stand_in.h"

#include <QClipboard>
#include <QTest>

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// Fields are found by these texts, so they must match the form to the letter, down to the curved
// apostrophe in the PIN label.
constexpr const char* classLabel = "Sınıf ve şube";
constexpr const char* phoneLabel = "Ebeveyn / veli telefonu";
constexpr const char* pinLabel = "4 haneli öğrenci PIN’i";
constexpr const char* noteLabel = "Özel durum açıklaması";

class StudentScreens : public CenterTest {
protected:
    // The class and the browser replacement are members, so both exist before this sign-in.
    StudentScreens() { signIn(); }

    void openNewForm() {
        showInCenter<StudentListScreen>();
        click("Öğrenci Ekle");
    }

    // The input is untidy on purpose. It should be stored as number 412, "İrem Su Işık", class 3 /
    // A, guardian "Gül Işık" and +905321234567. Turkish capitals matter here: i becomes İ and ı
    // becomes I.
    void fillForm() {
        type("Okul numarası", "4a12");
        type("Adı", "irem su");
        type("Soyadı", "ışık");
        type(classLabel, "3a\n");
        type("Ebeveyn / veli adı soyadı", "gül ışık");
        type(phoneLabel, "5321234567");
    }

    // The button's name depends on the form: "Fotoğraf seç" while there is no photo, "Değiştir"
    // once there is one. The picture is the same each time, so photos can be told apart by their
    // paths only.
    void choosePhoto(const QString& buttonName) {
        QImage image(300, 400, QImage::Format_RGB32);
        image.fill(QColor(0xE0, 0xA0, 0x70));
        image.save(path("portre.png"));
        click(buttonName);
        chooseFile(path("portre.png"));
    }

    // Both halves are needed to send an order: the school's profile from the database and the
    // vendor's number from the configuration file.
    static void setUpVendor() {
        SchoolOrderProfileRepository::save(
            {"Atatürk İlkokulu", "Ayşe Yıldırım", "okul@example.org", "05320000000"});
        writeFileAtomically(ApplicationPaths::configFolder() + "/card_vendor.json",
                            R"({"whatsapp_number": "05320000001"})");
    }

    // Full paths, so that the result can be compared directly with a pupil's photoPath.
    static QStringList portraits() {
        const QDir folder(ApplicationPaths::photosFolder("profiles"));
        QStringList paths;
        for (const QString& name : folder.entryList(QDir::Files))
            paths << folder.filePath(name);
        return paths;
    }

    // Takes the first pupil in the list, so it is only meaningful while the test has a single one.
    static Student stored() { return StudentRepository().getAll().at(0); }

    Id classId = addClass();
    // Receives the calls to xdg-open, so links can be examined without a browser opening.
    StandIn browser{"xdg-open"};
};

TEST_F(StudentScreens, TheListDescribesAndFindsPupils) {
    addStudent({.firstName = "Ahmet",
                .lastName = "Demir",
                .schoolNo = "",
                .guardianName = {},
                .guardianPhone = {},
                .isActive = false});
    addStudent({.classId = classId, .pin = "1234", .cardUid = "04A1"});
    addStudent({.firstName = "ismail",
                .lastName = "Şahin",
                .classId = classId,
                .specialStatusColor = "RED",
                .specialStatusNote = "Yalnız annesine teslim edilir.",
                .guardianName = "Hülya Şahin",
                .guardianPhone = "+905417654321"});
    addStudent({.firstName = "Defne", .lastName = "Koç", .classId = classId, .specialStatusColor = "YELLOW"});
    openSection("Öğrenciler");
    screenshot("students-list");
    // Ahmet would be first by name but comes last, being inactive and without a class. His missing
    // number shows as a dash, and with no guardian the third line is dropped.
    EXPECT_THAT(
        rows(),
        ElementsAre(
            Holds("Sarı: Açıklama yok"),
            "Elif Yılmaz\nNo: 102 • 3 / A • PIN hazır • Kart aktif\nVeli: Zeynep Yılmaz • Telefon: +905320000000",
            Holds("Kırmızı: Yalnız annesine"),
            "Ahmet Demir\nPasif\nNo: - • Sınıf bilgisi yok • PIN eksik • Kart: Talep bekliyor"));

    // One search each by name, phone and note. "İSMAİL" has to find "ismail" by Turkish case
    // rules, and "7654" lies in the middle of the phone number.
    for (const QString text : {"İSMAİL", "7654", "annesine"}) {
        type("Öğrenci ara", text);
        EXPECT_THAT(rows(), ElementsAre(Holds("Şahin"))) << text;
    }
    // The search text stays in place during both clicks, so the list must keep its filter when it
    // reloads.
    clickRow("Şahin", "Pasife al");
    EXPECT_THAT(rows(), ElementsAre(Holds("Pasif")));
    clickRow("Şahin", "Aktif et");
    EXPECT_THAT(rows(), ElementsAre(Not(Holds("Pasif"))));
    // Ahmet's row shows these very words, yet nothing is found: the card status is displayed but
    // not searched.
    type("Öğrenci ara", "Talep bekliyor");
    EXPECT_THAT(shownText(), Holds("Kayıtlı öğrenci bulunamadı."));
}

TEST_F(StudentScreens, AnOfflinePcRefusesToDeactivateAndSaysWhy) {
    qputenv("MEROVIA_ROLE", "yonetim");
    addStudent({.firstName = "Elif"});
    show<StudentListScreen>();
    clickRow("Elif", "Pasife al");
    EXPECT_THAT(
        notice(),
        Holds("Durum değiştirilemedi: Çevrimdışı yönetim bilgisayarında öğrenci aktif veya pasif yapılamaz"));
    screenshot("students-offline-refusal");
    // The message alone would not prove a refusal; the row must still be active as well.
    EXPECT_THAT(rows(), ElementsAre(Not(Holds("Pasif"))));
}

TEST_F(StudentScreens, DeletingAsksFirstAndReportsARefusal) {
    // The call gives Elif a history that prevents deletion, while Can has none.
    addCall(addStudent().id);
    addStudent({.firstName = "Can"});
    show<StudentListScreen>();
    clickRow("Elif", "Kalıcı sil");
    screenshot("students-delete");
    // The confirmation's button has the same name as the one in the row. The first click only
    // asks; this one deletes.
    click("Kalıcı sil");
    EXPECT_THAT(notice(), Holds("Öğrenci silinemedi: Öğrenciye bağlı çağrı"));
    clickRow("Can", "Kalıcı sil");
    click("Vazgeç");
    EXPECT_EQ(count("students"), 2);
    clickRow("Can", "Kalıcı sil");
    click("Kalıcı sil");
    EXPECT_EQ(notice(), "Öğrenci kaydı kalıcı olarak silindi.");
    EXPECT_THAT(rows(), ElementsAre(Holds("Elif")));

    // Here the list itself cannot be loaded, so the reason appears on the page instead of in a
    // notice.
    signIn(AppRoles::accountant);
    show<StudentListScreen>();
    EXPECT_THAT(shownText(), Holds("Öğrenciler yüklenemedi.\nBu işlem için müdür"));
}

TEST_F(StudentScreens, APupilWithMoneyOrHistoryIsKeptWhereverItIsDeleted) {
    // The server runs beside the screens, so each pupil can be deleted by both ways and the
    // answers compared.
    const RunningServer server;
    const Caller director = Caller::of(addUser(AppRoles::administrator));
    // Enrolling creates a card order too, which is why the orders are among the counts below.
    const auto enrol = [](const QString& firstName, const QString& pin) {
        const Student student = {
            .firstName = firstName, .lastName = "Kaya", .createdAt = Clock::now(), .updatedAt = Clock::now()};
        return StudentRepository().insertWithPin(student, StudentPinService::createCredential(pin));
    };
    const auto deleteFromList = [this](const QString& name) {
        show<StudentListScreen>();
        clickRow(name, "Kalıcı sil");
        click("Kalıcı sil");
        return notice();
    };
    const auto deleteFromRoute = [&director](Id id) {
        return director.post(QString("/api/management/students/%1/delete").arg(id)).outcome();
    };
    // Puts five counts into one text, so that a single comparison shows whether a refused deletion
    // removed anything from any of these tables.
    const auto storedRows = [] {
        return QString("%1 %2 %3 %4 %5")
            .arg(count("students"))
            .arg(count("student_attendance"))
            .arg(count("finance_accounts"))
            .arg(count("finance_payment_proofs"))
            .arg(count("card_orders WHERE status = 'TALEP_OLUSTU'"));
    };
    // Each record names its pupil by a placeholder, filled with the id from the enrolment. The
    // pupils stay for the rest of the test, so the counts grow by one set with each round.
    const struct {
        const char* name;
        const char* pin;
        std::string record;
    } histories[] = {
        {"Deniz", "1351",
         "INSERT INTO student_attendance (student_id, attendance_date, status, created_at, updated_at) "
         "VALUES (?, '2026-03-02', 'GELMEDI', 't', 't')"},
        {"Defne", "1352",
         "INSERT INTO finance_accounts (student_id, school_year, annual_fee_cents, payment_plan_json, updated_at) "
         "VALUES (?, '2025-2026', 9000000, '[]', 't')"},
        {"Derin", "1353",
         "INSERT INTO finance_payment_proofs (student_id, school_year, file_name, document, amount_cents, "
         "payment_date, bank_reference, created_at) "
         "VALUES (?, '2025-2026', 'dekont.pdf', x'25504446', 125000, '2026-03-02', 'TR-81', 't')"},
    };
    const QString refusal =
        "Öğrenciye bağlı çağrı, kart, ödeme veya geçmiş kayıtları var. Veri güvenliği için kalıcı silinemez; öğrenciyi pasife alın.";
    for (const auto& [name, pin, record] : histories) {
        SCOPED_TRACE(name);
        const Id id = enrol(name, pin);
        database().execute(record, {id});
        // Taken after the history is stored and before either attempt, so it must hold after both.
        const QString before = storedRows();
        EXPECT_EQ(deleteFromList(name), "Öğrenci silinemedi: " + refusal);
        EXPECT_THAT(rows(), Contains(Holds(name)));
        EXPECT_EQ(deleteFromRoute(id), "409 " + refusal);
        EXPECT_EQ(storedRows(), before);
    }

    // A pupil stored by mistake still goes, with its first card order.
    const Id ece = enrol("Ece", "1354");
    const Id ebru = enrol("Ebru", "1355");
    EXPECT_EQ(deleteFromList("Ece"), "Öğrenci kaydı kalıcı olarak silindi.");
    EXPECT_THAT(rows(), Not(Contains(Holds("Ece"))));
    EXPECT_EQ(deleteFromRoute(ebru), "200");
    // Three refused pupils remain, each with one record of its own kind and an open order, hence
    // 3, then 1 1 1, then 3. Ece's and Ebru's orders went with them.
    EXPECT_EQ(storedRows(), "3 1 1 1 3");
    EXPECT_EQ(count(QString("students WHERE id IN (%1, %2)").arg(ece).arg(ebru).toStdString()), 0);
}

TEST_F(StudentScreens, ANewPupilIsStoredAndTheOrderConfirmedAsSent) {
    setUpVendor();
    openNewForm();
    fillForm();
    choosePhoto("Fotoğraf seç");
    const QString pin = field(pinLabel)->value();
    // A letter is no PIN, so typing one must leave the offered PIN untouched.
    type(pinLabel, "x");
    EXPECT_EQ(field(pinLabel)->value(), pin);
    screenshot("students-form");
    click("Kaydet");

    // The vendor's number is configured with a leading 0; the link needs the country code in its
    // place.
    EXPECT_THAT(browser.waitForCalls().at(0).arguments, ElementsAre(Holds("https://wa.me/905320000001")));
    screenshot("students-order-sent");
    click("Gönderildi");
    EXPECT_THAT(
        rows(),
        ElementsAre(
            "İrem Su Işık\nNo: 412 • 3 / A • PIN hazır • Kart: Talep bekliyor\nVeli: Gül Işık • Telefon: +905321234567"));
    // The PIN shown before saving must be the one that is stored, since that is the one the user
    // has read.
    EXPECT_TRUE(StudentPinRepository().findActiveStudentByPin(pin).student);
    EXPECT_THAT(portraits(), ElementsAre(stored().photoPath));
    EXPECT_EQ(count("card_order_events WHERE event_type = 'SIPARIS_GONDERILDI_ONAYI'"), 1);
}

TEST_F(StudentScreens, AnOrderThatWasNotSentStaysUnconfirmed) {
    setUpVendor();
    openNewForm();
    fillForm();
    click("Kaydet");
    // The question is answered only after the link has been opened. The pupil is stored either
    // way; just the confirmation is missing.
    browser.waitForCalls();
    click("Henüz göndermedim");
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(count("card_order_events WHERE event_type = 'SIPARIS_GONDERILDI_ONAYI'"), 0);
}

TEST_F(StudentScreens, FailuresAfterTheSaveNeitherDenyItNorCostThePhoto) {
    setUpVendor();
    // Only the vendor's file is taken away. The school's profile stays, so the message has to name
    // this file as the cause.
    QFile::remove(ApplicationPaths::configFolder() + "/card_vendor.json");
    openNewForm();
    fillForm();
    choosePhoto("Fotoğraf seç");
    click("Kaydet");
    EXPECT_THAT(shownText(),
                AllOf(Holds("WhatsApp gönderim adımı tamamlanamadı"), Holds("card_vendor.json")));
    screenshot("students-dispatch-failure");
    // The dialog reports a failed dispatch and not a failed save, so closing it must lead to a
    // list that contains the pupil, whose photo is still there.
    press(Qt::Key_Escape);
    EXPECT_EQ(rows().size(), 1);
    EXPECT_THAT(portraits(), ElementsAre(stored().photoPath));
    EXPECT_THAT(errorLog(), Holds("Ogrenci=1; SiparisOlustu=true; WhatsAppAcildiVeyaOnaylandi=false"));
}

TEST_F(StudentScreens, AnOfflinePcSavesThePupilForTheSyncAlone) {
    setUpVendor();
    qputenv("MEROVIA_ROLE", "yonetim");
    // Without this table the change cannot be queued for the sync, which fails the step that
    // follows the save.
    database().executeScript("DROP TABLE offline_sync_outbox");
    openNewForm();
    fillForm();
    choosePhoto("Fotoğraf seç");
    // The photo is refused as soon as it is chosen, and the rest of the form can still be saved.
    EXPECT_THAT(notice(), Holds("Çevrimdışı yönetim bilgisayarında öğrenci fotoğrafı değiştirilemez"));
    click("Kaydet");

    // The pupil is stored by now. The message has to give the error and still say so, or the user
    // would enter the pupil a second time.
    EXPECT_THAT(shownText(), AllOf(Holds("Öğrenci kaydedildi"), Holds("Veritabanı işlemi tamamlanamadı."),
                                   Not(Holds("kaydedilemedi"))));
    EXPECT_THAT(errorLog(), Holds("SQLite: no such table: offline_sync_outbox"));
    click("Tamam");
    // The call computer orders the card once the pupil reaches it; an order from here would be a second one.
    EXPECT_EQ(rows().size(), 1);
    EXPECT_TRUE(portraits().isEmpty());
    EXPECT_THAT(auditTrail().join('\n'), Not(Holds("SIPARIS_GONDERIM")));
}

TEST_F(StudentScreens, EveryFieldRuleStopsTheSave) {
    openNewForm();
    // A colour makes its explanation mandatory, which is what brings up the last error in the
    // list.
    choose("Özel durum rengi", "Turuncu");
    // There is no class 9, so this text counts as no choice at all.
    type(classLabel, "9");
    click("Kaydet");
    screenshot("students-form-errors");
    const std::pair<const char*, const char*> errors[] = {
        {"Okul numarası", "Okul numarası zorunludur."},    {"Adı", "Bu alan zorunludur."},
        {classLabel, "Öğrencinin sınıfını seçin."},        {phoneLabel, "Telefon numarasını 5XXXXXXXXX"},
        {noteLabel, "Seçilen rengin anlamını açıklayın."},
    };
    for (const auto& [label, message] : errors)
        EXPECT_THAT(field(label)->error(), Holds(message));
    EXPECT_EQ(count("students"), 0);

    // Without a colour the note is no longer needed, so its error must go at once, without another
    // attempt to save.
    choose("Özel durum rengi", "Renk yok");
    EXPECT_EQ(field(noteLabel)->error(), "");
    // Ten digits are not enough: the number has to begin with 5. This error appears without
    // pressing "Kaydet".
    type(phoneLabel, "6320000000");
    EXPECT_EQ(field(phoneLabel)->error(), "Geçerli bir Türkiye telefon numarası girin.");
}

TEST_F(StudentScreens, TheClassChooserSaysWhyItOffersNothing) {
    database().execute("UPDATE school_classes SET is_active = 0");
    screens()->replaceAll([] { return new StudentFormScreen(std::nullopt, {}); });
    // Pressed directly and before settle(), while the classes are still being loaded. Once they
    // have arrived and there are none, the same button must give the other reason.
    button("Kaydet")->click();
    EXPECT_EQ(field(classLabel)->error(), "Sınıflar yükleniyor; kısa süre sonra tekrar deneyin.");
    settle();
    click("Kaydet");
    EXPECT_EQ(field(classLabel)->error(), "Önce Yönetim Merkezi > Sınıflar bölümünden sınıf ekleyin.");
}

TEST_F(StudentScreens, TheClassChooserWorksByArrowKeys) {
    // With only one class, the arrow key could not show that it moves the choice.
    const Id secondId = addClass({.branch = "B"});
    openNewForm();
    field(classLabel)->setFocus();
    press(Qt::Key_Down);
    QWidget* popup = QApplication::activePopupWidget();
    // The popup is used right below, so the test has to stop here if none has opened.
    ASSERT_TRUE(popup);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(field(classLabel)->value(), QString::number(secondId));
    EXPECT_FALSE(popup->isVisible());
    // Typing after a choice has to drop it; otherwise the form would save a class that its text no
    // longer shows.
    typeKeys("x");
    EXPECT_EQ(field(classLabel)->value(), "");
}

TEST_F(StudentScreens, ATakenNumberOrPinKeepsTheFormAsItWasTyped) {
    openNewForm();
    fillForm();
    const QString pin = field(pinLabel)->value();
    // Added after the form has offered its PIN, so the form could not avoid the clash. Number and
    // PIN are both taken, and the number is reported first.
    addStudent({.schoolNo = "412", .pin = pin});
    click("Kaydet");
    screenshot("students-save-error");
    EXPECT_THAT(shownText(),
                AllOf(Holds("Öğrenci kaydedilemedi"), Holds("Bu okul numarası başka bir öğrenci")));
    click("Log yolunu kopyala");
    EXPECT_THAT(QApplication::clipboard()->text(), Holds("uygulama_"));
    click("Tamam");

    // With the number changed, the PIN is the only clash left. The form must still hold the rest
    // of the input for this second attempt.
    type("Okul numarası", "413");
    click("Kaydet");
    EXPECT_THAT(shownText(), Holds("Bu 4 haneli PIN başka bir öğrenci"));
    click("Tamam");
    EXPECT_EQ(field("Adı")->value(), "İrem Su");

    // The right is checked when saving, not just when the form opens, so a session that ended
    // meanwhile stops it.
    SessionContext::instance().clear();
    click("Kaydet");
    EXPECT_THAT(shownText(), Holds("Öğrenci kaydetme yetkisi bulunamadı."));
    EXPECT_EQ(count("students"), 1);
    // The log describes the attempt by flags, ids and lengths, such as 3 for the number 413, and
    // leaves the name out.
    EXPECT_THAT(errorLog(),
                AllOf(Holds("Mod=YENI; SinifId=1; VeliBilgisi=true; OkulNoUzunluk=3"), Not(Holds("İrem"))));
}

TEST_F(StudentScreens, TheFormOffersOnlyAPinThatNoOtherPupilHolds) {
    setUpVendor();
    takePins(1000, 2999);
    openNewForm();
    // A PIN drawn evenly from 1000 to 9999 without regard to its holders would fall below 3000
    // about twice in nine, so thirty rounds would hardly ever pass by luck.
    for (int renewal = 0; renewal < 30; ++renewal) {
        EXPECT_GE(field(pinLabel)->value().toInt(), 3000);
        click("Yeni PIN üret");
    }
    // Read after the last renewal, so this is the PIN that will be saved.
    const QString offered = field(pinLabel)->value();
    fillForm();
    click("Kaydet");
    click("Henüz göndermedim");
    EXPECT_EQ(StudentPinRepository().findActiveStudentByPin(offered).student.value_or(Student()).schoolNo,
              "412");

    // This fills the range up to 9999. The form then offers nothing, so it does not fall back on
    // PINs below 1000.
    takePins(3000, 9999);
    click("Öğrenci Ekle");
    EXPECT_EQ(field(pinLabel)->value(), "");
    EXPECT_EQ(notice(), "Bu 4 haneli PIN başka bir öğrenci tarafından kullanılıyor.");
    screenshot("students-no-free-pin");
}

TEST_F(StudentScreens, EditingFindsAnOldClassAndKeepsThePinUnlessRenewed) {
    qputenv("MEROVIA_ROLE", "yonetim");
    addStudent({.pin = "0042"});
    // An old row names its class by text only. The form has to match " 3" and "a" with class 3 /
    // A, ignoring the space and the case, and saving then stores the class's id.
    database().execute("UPDATE students SET class_name = ' 3', branch_name = 'a'");
    show<StudentListScreen>();
    clickRow("Elif");
    EXPECT_EQ(field(phoneLabel)->value(), "0532 000 00 00");
    click("Kaydet");
    EXPECT_EQ(stored().classId, classId);
    EXPECT_TRUE(StudentPinRepository().findActiveStudentByPin("0042").student);

    clickRow("Elif", "Düzenle");
    click("Yeni PIN üret");
    // When editing, the PIN field has another label and stands for a replacement, not for the
    // current PIN.
    const QString pin = field("Yeni 4 haneli PIN")->value();
    click("Kaydet");
    EXPECT_TRUE(StudentPinRepository().findActiveStudentByPin(pin).student);
    // One queued change for each save. The first carries no PIN because none was renewed, which
    // must not be taken for a removal; the second carries the new one.
    const std::vector<Json> events = OfflineSyncQueueService::pendingPayloads();
    EXPECT_EQ(textOf(events.at(0)["pin"]), "");
    EXPECT_EQ(textOf(events.at(1)["pin"]), pin);
    // Editing orders no card, so nothing is opened.
    EXPECT_TRUE(browser.calls().empty());
}

TEST_F(StudentScreens, AFormOpenWhileAnotherWindowChangesThePupilsStateKeepsThatChange) {
    const Id elif = addStudent({.classId = classId, .cardUid = "04A1B2C3"}).id;
    show<StudentListScreen>();
    // In the first round the form opens on an active pupil who is deactivated behind it, in the
    // second it is the other way round. Saving must not write back the state the form was opened
    // with.
    for (const bool isActive : {false, true}) {
        clickRow("Elif", "Düzenle");
        StudentRepository().setActive(elif, isActive);
        // The name differs from the stored one in both rounds, so each save really has something
        // to write.
        type("Ebeveyn / veli adı soyadı", isActive ? "Ali Yılmaz" : "Zeynep Kaya");
        click("Kaydet");
        EXPECT_EQ(stored().isActive, isActive);
        EXPECT_EQ(stored().guardianName, isActive ? "Ali Yılmaz" : "Zeynep Kaya");
        EXPECT_EQ(CardRepository().findActiveStudentByCardUid("04A1B2C3").has_value(), isActive);
    }
}

TEST_F(StudentScreens, AFormDoesNotSaveOverWhatAnotherComputerChangedSinceItOpened) {
    const Id elif = addStudent({.classId = classId}).id;
    show<StudentListScreen>();
    clickRow("Elif", "Düzenle");
    // Remote management changes the guardian's phone meanwhile.
    database().execute("UPDATE students SET guardian_phone = '+905559998877', updated_at = ? WHERE id = ?",
                       {"2026-03-09T15:00:00.000", elif});
    type("Ebeveyn / veli adı soyadı", "Ali Yılmaz");
    click("Kaydet");
    EXPECT_THAT(shownText(),
                Holds("Bu kayıt siz düzenlerken başka bir bilgisayarda değiştirildi. Kaydı yeniden "
                      "açıp değişikliğinizi tekrar yapın."));
    screenshot("students-stale-form");
    // The pair shows both sides: the typed guardian was not stored, and the other computer's phone
    // was not overwritten.
    EXPECT_EQ(std::pair(stored().guardianName, stored().guardianPhone),
              std::pair(OptionalText("Zeynep Yılmaz"), OptionalText("+905559998877")));
    click("Tamam");
    click("Geri");
    // Opening the pupil again loads the new phone, and from there the same change can be saved.
    clickRow("Elif", "Düzenle");
    EXPECT_EQ(field(phoneLabel)->value(), "0555 999 88 77");
    type("Ebeveyn / veli adı soyadı", "Ali Yılmaz");
    click("Kaydet");
    EXPECT_EQ(stored().guardianName, "Ali Yılmaz");
}

TEST_F(StudentScreens, APhotoIsReplacedOrRemovedOnlyBySaving) {
    const QString first = ApplicationPaths::photosFolder("profiles") + "/student_1.jpg";
    // The content is no picture; this file is only there to be kept or deleted.
    writeFileAtomically(first, "jpeg");
    addStudent({.classId = classId, .photoPath = first});
    show<StudentListScreen>();

    clickRow("Elif");
    choosePhoto("Değiştir");
    choosePhoto("Değiştir");
    // Two choices, but only the original and the latest one exist: a choice that is replaced
    // before saving is deleted at once. Going back then deletes the latest too.
    EXPECT_EQ(portraits().size(), 2);
    click("Geri");
    EXPECT_THAT(portraits(), ElementsAre(first));

    clickRow("Elif");
    choosePhoto("Değiştir");
    click("Kaydet");
    // Only saving removes the original, once the row points to the new photo.
    EXPECT_THAT(portraits(), ElementsAre(AllOf(stored().photoPath, Not(first))));

    clickRow("Elif");
    click("Fotoğrafı kaldır");
    click("Fotoğraf seç");
    writeFileAtomically(path("bozuk.jpg"), "metin");
    chooseFile(path("bozuk.jpg"));
    EXPECT_EQ(notice(), "Fotoğraf dosyası okunamadı.");
    // The photo was taken off the form, but its file must remain until the save, as the user might
    // still go back.
    EXPECT_EQ(portraits().size(), 1);
    click("Kaydet");
    EXPECT_EQ(stored().photoPath, std::nullopt);
    EXPECT_THAT(portraits(), ElementsAre());
}

TEST_F(StudentScreens, ASaveThatOutlivesItsFormKeepsThePhoto) {
    openNewForm();
    fillForm();
    choosePhoto("Fotoğraf seç");
    // Does not wait for the save to finish. The next line puts another page in the form's place,
    // and the closing form must not discard a photo that the save is about to use.
    clickAndGoOn("Kaydet");
    show<ui::Page>("Giriş");
    EXPECT_THAT(portraits(), ElementsAre(stored().photoPath));
}

} // namespace
} // namespace merovia::test
