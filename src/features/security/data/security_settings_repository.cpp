/*
 * Reads and writes the settings row with id 1, which holds the session timeout and the recovery
 * key's hash. Both setters first check the acting user and then go through store(), which writes
 * the columns and the audit entry in one transaction.
 */
#include "features/security/data/security_settings_repository.h"

#include "base/clock.h"

namespace merovia {

SecuritySettings SecuritySettings::fromRow(const Row& row) {
    return {
        .hasRecoveryKey = !row.text("recovery_key_hash").isEmpty(),
        .recoveryKeyCreatedAt = row.optionalTime("recovery_key_created_at"),
        .sessionTimeoutMinutes =
            static_cast<int>(row.optionalInteger("session_timeout_minutes").value_or(defaultTimeoutMinutes)),
    };
}

SecuritySettings SecuritySettingsRepository::getSettings() const {
    guard().requireAuthenticated();
    // Before anything is stored there is no row, and the defaults apply: no recovery key and 15
    // minutes.
    return database()
        .queryOne("SELECT * FROM app_security_settings WHERE id = 1", {}, SecuritySettings::fromRow)
        .value_or(SecuritySettings());
}

void SecuritySettingsRepository::setSessionTimeout(const AppUser& user, int minutes) const {
    requireActor(user);
    // Accepts listed values only: 30 passes, while 20 is refused before the database is touched.
    if (std::ranges::count(SecuritySettings::timeoutChoices, minutes) == 0)
        throw ArgumentError("Geçersiz oturum süresi.");
    store({{"session_timeout_minutes", minutes}}, user, "OTURUM_SURESI_GUNCELLENDI",
          QString("Yapan=%1; Dakika=%2").arg(user.username, QString::number(minutes)));
}

void SecuritySettingsRepository::saveRecoveryKey(const AppUser& user, const PasswordRecord& record) const {
    requireActor(user);
    // All four columns change together, since a hash can be checked only with the salt and
    // iteration count it was made with.
    store({{"recovery_key_hash", record.hash},
           {"recovery_key_salt", record.salt},
           {"recovery_key_iterations", record.iterations},
           {"recovery_key_created_at", Clock::now()}},
          user, "KURTARMA_ANAHTARI_YENILENDI",
          QString("Yapan=%1; Rol=%2; AnahtarAcikMetinKaydedilmedi=true").arg(user.username, user.role));
}

void SecuritySettingsRepository::requireActor(const AppUser& user) const {
    // The guard's user is compared with the one passed in, so the audit entry cannot name somebody
    // else as the actor.
    if (guard().requireManageUsers().id != user.id)
        throw AuthorizationException("ACTOR_MATCH", "İşlemi yapan kullanıcı doğrulanamadı.");
}

void SecuritySettingsRepository::store(SqlColumns columns, const AppUser& user, const QString& action,
                                       const QString& details) const {
    // One timestamp serves the row and the audit entry, so the two agree exactly.
    const Timestamp now = Clock::now();
    columns.push_back({"updated_at", now});
    database().transaction([&] {
        // Were the row missing, the user would be handed a recovery key that nothing remembers.
        database().insert("app_security_settings", {{"id", 1}, {"updated_at", now}},
                          Database::OnConflict::Ignore);
        database().update("app_security_settings", columns, "id = 1", {});
        audit({.action = action,
               .category = "YETKI",
               .details = details,
               .actorUsername = user.username,
               .createdAt = now});
    });
}

} // namespace merovia
