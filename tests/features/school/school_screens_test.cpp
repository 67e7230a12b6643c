/*
 * Drives the class, teacher and staff screens by their visible labels, then checks rows, field
 * errors, notices, the database and the audit trail. The fixture signs in before a test body runs,
 * and a test that needs existing records adds them before it opens the section. The steps of a
 * test build on each other: a refused form stays open, and the next lines correct it or cancel it.
 * One test also runs a server, to log in with the code and PIN that the form has just saved.
 */
#include "support/center_test.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "support/server_test.h"

#include <QClipboard>
#include <QPdfWriter>

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

class SchoolScreens : public CenterTest {
protected:
    SchoolScreens() { signIn(); }

    /// What the window paints, as text: a line cut short ends in its ellipsis.
    QString paintedText() {
        const QString file = path("painted.pdf");
        {
            // Ending this block destroys the writer, so nothing of the PDF is still unwritten when
            // pdftotext opens the file.
            QPdfWriter writer(file);
            writer.setResolution(96);
            writer.setPageSize(QPageSize(window()->size(), QPageSize::Point));
            window()->render(&writer);
        }
        // simplified() turns line breaks and runs of spaces into single spaces, so text that wraps
        // in the window can be found as one string.
        return outputOf({"pdftotext", "-raw", file, "-"}).simplified();
    }

    void typeName(const QString& firstName, const QString& lastName) {
        type("Ad", firstName);
        type("Soyad", lastName);
    }
};

TEST_F(SchoolScreens, AClassIsAddedTogetherWithItsNewTeacher) {
    openSection("Sınıflar");
    EXPECT_THAT(shownText(), Holds("Henüz sınıf eklenmemiş."));
    click("Sınıf Ekle");
    click("Kaydet");
    EXPECT_EQ(field("Şube")->error(), "Bu alan zorunludur.");
    type("Sınıf seviyesi", "5");
    type("Şube", "a");
    type("Derslik / oda", "Zemin kat 12");

    click("Bu ekrandan yeni öğretmen ekle");
    typeName("Gülşen", "Öztürk");
    type("Branş / unvan", "Matematik");
    // The line break at the end submits the new teacher. With a letter in the PIN the teacher is
    // not taken, and the same field is typed again below.
    type("4 haneli uzaktan giriş PIN’i", "12a3\n");
    EXPECT_THAT(shownText(), Holds("PIN tam 4 rakam olmalıdır."));
    screenshot("class-new-teacher");
    type("4 haneli uzaktan giriş PIN’i", "1234\n");
    EXPECT_THAT(shownText(), Holds("Gülşen Öztürk • Matematik"));
    screenshot("class-form");
    click("Kaydet");
    // The branch was typed as a small a. The row shows 5 / A, while the teacher's assigned unit
    // below keeps 5 / a as typed.
    EXPECT_THAT(rows(), ElementsAre("5 / A\nZemin kat 12 • Öğretmen: Gülşen Öztürk • 0 öğrenci"));
    EXPECT_EQ(database().text("SELECT assigned_unit FROM staff_members"), "5 / a");
}

TEST_F(SchoolScreens, ASecondClassOfTheSameNameIsRefusedInASentence) {
    addClass({.level = "3", .branch = "A"});
    openSection("Sınıflar");
    click("Sınıf Ekle");
    type("Sınıf seviyesi", "3");
    // Branches are compared without regard to case, so a collides with the stored A. The form
    // stays open after the refusal, and typing b into the same field is enough to save.
    type("Şube", "a\n");
    EXPECT_EQ(notice(), "Sınıf kaydedilemedi: Bu seviye ve şubeyle kayıtlı bir sınıf zaten var.");
    EXPECT_THAT(field("Şube")->error(), Holds("zaten var"));
    type("Şube", "b\n");
    EXPECT_EQ(rows().at(1), "3 / B\nDerslik belirtilmedi • Sınıf öğretmeni atanmadı • 0 öğrenci");
}

TEST_F(SchoolScreens, AClassNameKeepsToWhatTheServerTakesFromOtherPcs) {
    openSection("Sınıflar");
    click("Sınıf Ekle");
    // The level field cuts its input, so 50 digits become 40 without an error. The branch ends in
    // U+202E, which reverses the direction of the text after it, and that is refused, not removed.
    type("Sınıf seviyesi", QString(50, '5'));
    type("Şube", "A\u202e");
    click("Kaydet");
    EXPECT_EQ(field("Sınıf seviyesi")->value(), QString(40, '5'));
    EXPECT_EQ(field("Şube")->error(), "Kontrol karakteri veya yön işareti içeremez.");
    screenshot("class-form-refused");
    EXPECT_EQ(count("school_classes"), 0);
}

TEST_F(SchoolScreens, AClassIsSwitchedOffAndKeepsItsInactiveTeacher) {
    // The innermost call runs first: the inactive teacher, then the class that names them, then
    // the pupil in that class.
    addStudent({.classId = addClass({.level = "1", .teacherId = addTeacher({.isActive = false})})});
    addClass({.level = "Ana Sınıfı", .branch = "Ç"});
    openSection("Sınıflar");
    clickRow("1 / A", "Pasife al");
    screenshot("classes");
    // Opens the form and saves it unchanged. An inactive teacher must survive this, so the row
    // checked next still names Selin Aydın.
    clickRow("1 / A");
    click("Kaydet");
    EXPECT_THAT(rows(), ElementsAre(Holds("Ana Sınıfı"), Holds("Öğretmen: Selin Aydın • 1 öğrenci")));

    // No section is opened after this sign-in: the row is still there for the accountant, and the
    // refusal comes on the click.
    signIn(AppRoles::accountant);
    clickRow("1 / A", "Aktif et");
    EXPECT_EQ(notice(), "Bu işlem için müdür veya yönetici yetkisi gereklidir.");
}

TEST_F(SchoolScreens, ANewTeacherSignsInToTheServerWithTheCodeShown) {
    const RunningServer server;
    openSection("Öğretmenler");
    click("Öğretmen Ekle");
    click("Öğretmen kodunu kopyala");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1000");
    typeName("ışıl", "Demir");
    type("Branş / unvan", "Türkçe");
    click("Kaydet");
    EXPECT_EQ(field("4 haneli uzaktan giriş PIN’i")->error(), "PIN tam 4 rakam olmalıdır.");
    type("4 haneli uzaktan giriş PIN’i", "7391");
    screenshot("teacher-form");

    // Takes code 1000 while the open form still shows it. Saving then moves on to 1001, and the
    // notice has to tell it, because the code copied earlier now belongs to somebody else.
    addTeacher({.loginCode = "1000", .pin = std::nullopt}); // another form was quicker
    click("Kaydet");
    screenshot("teachers");
    EXPECT_EQ(notice(), "Öğretmen kaydedildi. Giriş kodu: 1001");
    EXPECT_THAT(rows(), ElementsAre("ışıl Demir\nTürkçe\nÖğretmen kodu: 1001 • Uzaktan giriş PIN’i hazır",
                                    Holds("Uzaktan giriş kapalı: PIN belirleyin")));

    // Saves again without typing a PIN. The stored one must be kept, as the login below still uses
    // 7391.
    clickRow("Demir", "Düzenle");
    click("Kaydet");
    EXPECT_EQ(notice(), "Öğretmen bilgileri güncellendi. Giriş kodu: 1001");
    click("Kopyala");
    const Json login = {{"teacher_code", QGuiApplication::clipboard()->text()}, {"pin", "7391"}};
    EXPECT_EQ(Caller().post("/api/teacher-login", login).outcome(), "200");
}

TEST_F(SchoolScreens, ATeachersCodeIsShownWholeBesideALongTitleAndUnit) {
    addTeacher({.loginCode = "4812"});
    database().execute("UPDATE staff_members SET title = ?, assigned_unit = ?",
                       {"Türk Dili ve Edebiyatı Zümre Başkanı, Rehberlik ve Psikolojik Danışmanlık Sorumlusu",
                        "Ortaokul Binası Zemin Kat Öğretmenler Odası ve Kütüphane Nöbetçisi"});
    openSection("Öğretmenler");
    screenshot("teachers-long-title");
    // The space after 4812 is part of the check: a code that was cut short would have an ellipsis
    // there.
    EXPECT_THAT(paintedText(), Holds("Öğretmen kodu: 4812 "));
}

TEST_F(SchoolScreens, OtherStaffHaveNoCodeAndShareNoCard) {
    openSection("Görevliler");
    // Both spellings name one card, since spaces and case do not count. The first pass saves; the
    // second is refused, so its form is still open for the checks after the loop and has to be
    // cancelled.
    for (const char* card : {"04 ab", "04AB"}) {
        click("Görevli Ekle");
        EXPECT_THAT(shownText(), AllOf(Not(Holds("PIN")), Not(Holds("giriş kodu"))));
        typeName("Hasan", "Koç");
        type("Görev / unvan", "Güvenlik");
        type("Kart UID", card);
        EXPECT_EQ(notice(), "");
        click("Kaydet");
    }
    screenshot("staff-form");
    EXPECT_EQ(notice(),
              "Kayıt yapılamadı. Kart başka bir kişide olabilir.\nBu kart başka bir personelde kayıtlı.");
    EXPECT_EQ(field("Kart UID")->error(), "Bu kart başka bir personelde kayıtlı.");
    click("Vazgeç");
    EXPECT_THAT(rows(), ElementsAre("Hasan Koç\nGüvenlik • Kart tanımlı"));
    clickRow("Hasan", "Pasife al");
    EXPECT_EQ(count("staff_members WHERE is_active = 0"), 1);
}

TEST_F(SchoolScreens, ATeacherIsDeletedOnlyOnceNoClassNamesThem) {
    // Even an inactive class holds on to its teacher, so the deletion is refused until the
    // assignment is taken away.
    addClass({.teacherId = addTeacher(), .isActive = false});
    openSection("Öğretmenler");
    clickRow("Selin", "Kalıcı sil");
    // The row's action only asks; this second click confirms it.
    click("Kalıcı sil");
    EXPECT_EQ(notice(),
              "Öğretmen silinemedi: Öğretmen bir sınıfa atanmış. Önce sınıf öğretmeni atamasını kaldırın.");

    openSection("Sınıflar");
    clickRow("Selin");
    choose("Sınıf öğretmeni", "Öğretmen atanmadı");
    click("Kaydet");
    openSection("Öğretmenler");
    clickRow("Selin", "Kalıcı sil");
    click("Kalıcı sil");
    EXPECT_THAT(shownText(), Holds("Henüz kayıt bulunmuyor."));
    EXPECT_EQ(auditTrail().last(), "PERSONEL_KALICI_SILINDI|OKUL_YONETIMI|Personel=1|mudur");
}

} // namespace
} // namespace merovia::test
