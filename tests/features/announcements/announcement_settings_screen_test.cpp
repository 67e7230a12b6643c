#include "core/settings/system_settings.h"
#include "features/announcements/data/announcement_settings_repository.h"
#include "support/center_test.h"
#include "support/stand_in.h"

#include <QSlider>

namespace merovia::test {
namespace {

class AnnouncementSettingsScreenTest : public CenterTest {
protected:
    // The cast is unchecked, so the label must belong to a field edited by a slider. Labels
    // include the current value and change with it: after one step "Ses düzeyi: 85" is found only
    // as "Ses düzeyi: 90".
    QSlider* slider(const QString& label) { return static_cast<QSlider*>(field(label)->editor()); }
};

TEST_F(AnnouncementSettingsScreenTest, ATestSpeaksTheUnsavedValuesEvenWhenAnnouncementsAreOff) {
    const StandIn espeak("espeak-ng");
    openSection("Sesli Anons");
    EXPECT_THAT(shownText(),
                Holds("Ana sınıfı A şubesi öğrencisi Ad Soyad, çıkış birimine bekleniyorsunuz."));
    click("Öğrenci çağrılınca sesli anons yap");
    slider("Ses düzeyi: 85")->setFocus();
    press(Qt::Key_Right);
    EXPECT_EQ(field("Ses düzeyi: 90")->value(), "90") << "the volume moves in steps of 5";
    slider("Konuşma hızı: 0")->setFocus();
    // Two steps left take the rate from 0 to -2, which reaches the program as "-s 140".
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    choose("Anons tekrar sayısı", "3 kez");

    click("Sesi Dene");
    ASSERT_EQ(espeak.calls().size(), 1u);
    EXPECT_EQ(espeak.calls()[0].arguments.mid(2, 4), (QStringList{"-a", "90", "-s", "140"}));
    EXPECT_EQ(espeak.calls()[0].input.count("Merovia sesli anons testi başarılı."), 3);
    EXPECT_THAT(shownText(), Holds("Test anonsu hoparlöre gönderildi."));
    EXPECT_EQ(count("system_settings WHERE setting_key LIKE 'announcement%'"), 0) << "a test stores nothing";
    screenshot("announcement-settings-tested");
}

TEST_F(AnnouncementSettingsScreenTest, SavingStoresTheScreensValuesOnlyForThoseWithTheRight) {
    const StandIn espeak("espeak-ng", "exit 1");
    openSection("Sesli Anons");
    click("Sesi Dene");
    EXPECT_THAT(shownText(), Holds("Windows ses motoru çalışmadı. Ses çıkışını ve Türkçe sesi denetleyin."));
    screenshot("announcement-settings-no-voice");

    click("Öğrenci çağrılınca sesli anons yap");
    choose("Anons tekrar sayısı", "2 kez");
    // The user changes while the screen stays open, so the right has to be checked on saving, not
    // just on opening.
    signIn(AppRoles::teacher);
    click("Kaydet");
    EXPECT_THAT(shownText(), Holds("Ayar kaydedilemedi: "));
    EXPECT_EQ(count("system_settings WHERE setting_key LIKE 'announcement%'"), 0);
    screenshot("announcement-settings-refused");

    signIn(AppRoles::founder);
    // The refused edits are still on the screen, so this second click stores them: off, volume 85,
    // rate 0, two repeats.
    click("Kaydet");
    EXPECT_THAT(shownText(), Holds("Sesli anons ayarları kaydedildi."));
    EXPECT_EQ(AnnouncementSettingsRepository().load(), (AnnouncementSettings{false, 85, 0, 2}));
}

} // namespace
} // namespace merovia::test
