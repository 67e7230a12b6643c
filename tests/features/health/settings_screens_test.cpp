/*
 * Drives the screens for photo storage and school details and compares what they show with what is
 * stored. Input goes through the named fields, and the results are read back through
 * SystemSettings, the repositories or the audit table. Some tests change the signed-in role
 * halfway to show that rights are checked again later.
 */
#include "base/files.h"
#include "core/photos/photo_storage_settings.h"
#include "core/settings/system_settings.h"
#include "data/application_paths.h"
#include "features/health/data/school_identity_repository.h"
#include "features/health/presentation/school_identity_screen.h"
#include "support/center_test.h"

namespace merovia::test {
namespace {

using SettingsScreens = CenterTest;

TEST_F(SettingsScreens, PhotoLimitsAreCheckedAtTheFieldAndSavedWithTheRetentionUntouched) {
    // This value is not edited below, so finding 14 again after saving shows that the screen keeps
    // it.
    SystemSettings::write("photo_retention_days", "14", Clock::now());
    openSection("Fotoğraf Saklama");
    type("En fazla çağrı fotoğrafı", "abc");
    // The values just outside the range of 30 to 95. The invalid photo limit stays in its field
    // meanwhile, so both errors have to appear together.
    for (const char* quality : {"29", "96"}) {
        type("JPEG kalite yüzdesi", quality);
        click("Şimdi Kontrol Et");
        EXPECT_EQ(field("JPEG kalite yüzdesi")->error(), "30 ile 95 arasında olmalıdır.");
    }
    EXPECT_EQ(field("En fazla çağrı fotoğrafı")->error(), "Geçerli bir sayı girin.");
    EXPECT_EQ(count("audit_logs WHERE category = 'FOTOGRAF'"), 0);
    screenshot("photo-storage-invalid");

    type("En fazla çağrı fotoğrafı", "250");
    type("JPEG kalite yüzdesi", "95");
    click("Öğrenci pasife alınırken çağrı fotoğraflarını sil");
    click("Ayarları Kaydet");
    EXPECT_THAT(shownText(), Holds("Fotoğraf saklama ayarları kaydedildi."));
    // 250, 95 and true come from the screen and 14 from the write at the start.
    EXPECT_EQ(PhotoStorageSettingsRepository().load(), (PhotoStorageSettings{250, 5120, 14, 1280, 95, true}));
}

TEST_F(SettingsScreens, CheckingNowAppliesTheLimitsOnScreenButNotWithoutTheRight) {
    // Each file has 200 KB. With a limit of 1 photo one is left, and 200 / 1024 gives the 0.2 MB
    // in the message.
    for (const char* name : {"/a_20260301_080000.jpg", "/b_20260302_080000.jpg"})
        writeFileAtomically(ApplicationPaths::photosFolder("calls") + name, QByteArray(200 * 1024, 'x'));
    openSection("Fotoğraf Saklama");
    type("En fazla çağrı fotoğrafı", "1");
    // The limit has not been saved, so the check must use the value in the field.
    click("Şimdi Kontrol Et");
    EXPECT_THAT(
        shownText(),
        Holds("Kontrol tamamlandı: 1 fotoğraf kalıcı silindi, 1 fotoğraf kaldı, 0.2 MB kullanılıyor."));
    screenshot("photo-storage");

    // The screen stays open while the role changes, so the right has to be checked at the click.
    signIn(AppRoles::teacher);
    click("Şimdi Kontrol Et");
    EXPECT_THAT(shownText(), Holds("Temizlik yapılamadı: "));
}

TEST_F(SettingsScreens, TheSchoolNeedsANameButNoLogo) {
    openSection("Okul Bilgileri");
    EXPECT_EQ(field("Okul adı")->value(), "Merovia");
    // The newline submits the field. Three spaces count as empty, and the stored name must
    // survive.
    type("Okul adı", "   \n");
    EXPECT_EQ(notice(), "Okul adı boş bırakılamaz.");
    EXPECT_EQ(SystemSettings::read("school_name"), "Merovia");

    type("Okul adı", " Çınar İlkokulu ");
    click("Okul bilgilerini kaydet");
    EXPECT_EQ(notice(), "Okul bilgileri kaydedildi.");
    EXPECT_EQ(SystemSettings::read("school_name"), "Çınar İlkokulu");
    EXPECT_EQ(SystemSettings::read("school_logo_path"), "");
    screenshot("school-identity");

    signIn(AppRoles::deputyDirector);
    // The repository refuses on its own, whether or not the screen hides its button.
    EXPECT_THROW(SchoolIdentityRepository().save({"Başka Okul"}), AuthorizationException);
    showInCenter<SchoolIdentityScreen>();
    EXPECT_THAT(shownText(), Holds("Bu işlem için sistem yönetimi yetkisi gereklidir."));
    EXPECT_FALSE(hasButton("Okul bilgilerini kaydet"));
}

} // namespace
} // namespace merovia::test
