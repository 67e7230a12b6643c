/*
 * Checks how announcement settings pass between typed values and the text rows of SystemSettings.
 * Both directions keep numbers within bounds: loading tolerates whatever text is stored, and
 * saving writes the corrected values. Saving also needs the right role and leaves an audit record.
 */
#include "core/settings/system_settings.h"
#include "features/announcements/data/announcement_settings_repository.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using AnnouncementSettingsStore = SchoolTest;

TEST_F(AnnouncementSettingsStore, StoredTextsReadWithinBoundsAndMissingOnesAsDefaults) {
    EXPECT_EQ(AnnouncementSettingsRepository().load(), AnnouncementSettings());
    struct Case {
        QString enabled;
        QString volume;
        QString rate;
        QString repeatCount;
        AnnouncementSettings read;
    };
    // Numbers out of range move to the nearest bound: volume 150 becomes 100, rate -9 becomes -5,
    // repeat count 0 becomes 1 and 9 becomes 3. Text that is no number gives the default, as "abc"
    // gives 85 and "x" gives 0. Only the exact text "true" switches announcements on; "TRUE" and
    // "1" read as off.
    const Case cases[] = {
        {"true", "150", "-9", "0", {true, 100, -5, 1}},
        {"TRUE", "abc", "7", "9", {false, 85, 5, 3}},
        {"false", "40", "-2", "2", {false, 40, -2, 2}},
        {"1", "", "x", "3", {false, 85, 0, 3}},
    };
    // The rows stay from one case to the next, so each case has to write all four keys.
    for (const Case& row : cases) {
        SystemSettings::write("announcement_enabled", row.enabled, Clock::now());
        SystemSettings::write("announcement_volume", row.volume, Clock::now());
        SystemSettings::write("announcement_rate", row.rate, Clock::now());
        SystemSettings::write("announcement_repeat_count", row.repeatCount, Clock::now());
        EXPECT_EQ(AnnouncementSettingsRepository().load(), row.read) << row.volume;
    }
}

TEST_F(AnnouncementSettingsStore, SavingWritesFourRowsAndOneAuditRecordForThoseWithTheRight) {
    signIn(AppRoles::deputyDirector);
    EXPECT_THROW(AnnouncementSettingsRepository().save({false, 40, 2, 3}), AuthorizationException);
    // The refusal must come before the first write, leaving neither settings nor an audit record.
    EXPECT_EQ(count("system_settings WHERE setting_key LIKE 'announcement%'"), 0);
    EXPECT_EQ(count("audit_logs"), 0);

    signIn(AppRoles::director);
    AnnouncementSettingsRepository().save({false, 40, 2, 3});
    EXPECT_EQ(AnnouncementSettingsRepository().load(), (AnnouncementSettings{false, 40, 2, 3}));
    EXPECT_EQ(SystemSettings::read("announcement_enabled"), "false");
    EXPECT_EQ(auditTrail(),
              QStringList{"AYAR_GUNCELLENDI|SESLI_ANONS|Aktif=false; Ses=40; Hiz=2; Tekrar=3|mudur"});

    // The bounds apply before storing, so the rows themselves hold 100, -5 and 1, not the values
    // passed in.
    AnnouncementSettingsRepository().save({true, 250, -8, 0});
    EXPECT_EQ(SystemSettings::read("announcement_volume"), "100");
    EXPECT_EQ(SystemSettings::read("announcement_rate"), "-5");
    EXPECT_EQ(SystemSettings::read("announcement_repeat_count"), "1");
}

} // namespace
} // namespace merovia::test
