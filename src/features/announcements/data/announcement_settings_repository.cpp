/*
 * Keeps the announcement settings as text rows among the system settings. Loading collects the
 * rows into a map and turns each into a bounded value or its default. Saving demands the system
 * right, bounds the values and writes the four rows and an audit record in one transaction.
 */
#include "features/announcements/data/announcement_settings_repository.h"

#include "base/clock.h"
#include "core/settings/system_settings.h"

#include <map>

namespace merovia {
namespace {

constexpr const char* enabledKey = "announcement_enabled";
constexpr const char* volumeKey = "announcement_volume";
constexpr const char* rateKey = "announcement_rate";
constexpr const char* repeatCountKey = "announcement_repeat_count";

using StoredValues = std::map<QString, QString>;

// With a volume range of 0 to 100 and a fallback of 85, " 40 " gives 40, "250" gives 100, and
// "abc" or a missing row gives 85.
int boundedNumber(const StoredValues& stored, const char* key, int fallback, int minimum, int maximum) {
    const auto found = stored.find(key);
    bool isNumber = false;
    // isNumber stays false for a missing row, so the 0 used here is not mistaken for a stored
    // zero.
    const qint64 number = found == stored.end() ? 0 : found->second.trimmed().toLongLong(&isNumber);
    // Clamping comes before the cast: a number too large for int is first brought to its bound and
    // cannot wrap.
    return isNumber ? static_cast<int>(std::clamp<qint64>(number, minimum, maximum)) : fallback;
}

} // namespace

AnnouncementSettings AnnouncementSettingsRepository::load() const {
    StoredValues stored;
    // In LIKE a bare underscore matches any character, so it is escaped to stand for itself.
    database().forEach("SELECT setting_key, setting_value FROM system_settings "
                       "WHERE setting_key LIKE 'announcement\\_%' ESCAPE '\\'",
                       {},
                       [&](const Row& row) { stored[row.text("setting_key")] = row.text("setting_value"); });

    using Bounds = AnnouncementSettings;
    const AnnouncementSettings defaults;
    const auto enabled = stored.find(enabledKey);
    // Announcements are on when their row is missing. When it exists, only the exact text "true"
    // switches them on.
    return {
        .enabled = enabled == stored.end() || enabled->second == "true",
        .volume =
            boundedNumber(stored, volumeKey, defaults.volume, Bounds::minimumVolume, Bounds::maximumVolume),
        .rate = boundedNumber(stored, rateKey, defaults.rate, Bounds::minimumRate, Bounds::maximumRate),
        .repeatCount = boundedNumber(stored, repeatCountKey, defaults.repeatCount, Bounds::minimumRepeatCount,
                                     Bounds::maximumRepeatCount),
    };
}

void AnnouncementSettingsRepository::save(const AnnouncementSettings& settings) const {
    const AppUser user = guard().requireManageSystem();
    const Timestamp now = Clock::now();
    const AnnouncementSettings written = settings.clamped();
    // One transaction keeps the rows together, so a failure midway does not leave a new volume
    // beside an old rate.
    database().transaction([&] {
        SystemSettings::write(enabledKey, boolText(written.enabled), now);
        SystemSettings::write(volumeKey, QString::number(written.volume), now);
        SystemSettings::write(rateKey, QString::number(written.rate), now);
        SystemSettings::write(repeatCountKey, QString::number(written.repeatCount), now);
        audit({.action = "AYAR_GUNCELLENDI",
               .category = "SESLI_ANONS",
               .details = QString("Aktif=%1; Ses=%2; Hiz=%3; Tekrar=%4")
                              .arg(boolText(settings.enabled))
                              .arg(settings.volume)
                              .arg(settings.rate)
                              .arg(settings.repeatCount),
               .actorUsername = user.username,
               .createdAt = now});
    });
}

} // namespace merovia
