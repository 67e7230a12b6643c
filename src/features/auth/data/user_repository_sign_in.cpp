/*
 * Signs users in and limits wrong guesses by counting them in the account's row. A sign-in runs in
 * three steps: a short transaction counts the attempt as failed, the slow password check runs
 * outside any transaction, and a second transaction clears the count if the password was right.
 * Since the row can change between the two, the second one writes only if the account is still
 * active with the same hash. The rest covers the director's sign-in without a password, the
 * suggested name, the failure messages and the session entries.
 */
#include "base/clock.h"
#include "core/settings/system_settings.h"
#include "features/auth/data/account_rows.h"
#include "features/auth/data/user_repository.h"

namespace merovia {
namespace {

constexpr int maximumFailures = 5;
constexpr auto lockDuration = 600s;
constexpr int longestAuditedName = 100; // anyone on the network may offer a name, of any length
constexpr const char* directorPasswordKey = "local_director_password_enabled";

/// The start of a sign-in: the account as it stands once the attempt is counted, or why there is no attempt.
struct Attempt {
    // Empty when the attempt was refused; the two refusal fields then say what to audit.
    std::optional<AccountRow> account;
    const char* refusalAction = "GIRIS_BASARISIZ";
    QString refusalDetail;
};

/// Counts the attempt as a failure before its password is checked, so that guesses made while the slow hash
/// runs meet the same limit as guesses made in turn. The right password takes the count back.
Attempt beginAttempt(Database& database, const QString& username) {
    std::optional<AccountRow> account = findAccountByName(database, username);
    if (!account)
        return {.refusalDetail = "Neden=KULLANICI_YOK"};
    // A reference into the account, so the new count and lock are also in the returned attempt,
    // from which login writes its audit entry.
    AppUser& user = account->user;
    if (!user.isActive)
        return {.refusalDetail = "Neden=PASIF"};
    if (user.isLocked())
        return {.refusalAction = "GIRIS_ENGELLENDI",
                .refusalDetail = "KilitBitis=" + user.lockedUntil->toIso()};

    const Timestamp now = Clock::now();
    ++user.failedLoginCount;
    user.lockedUntil.reset();
    // With 4 stored failures this attempt makes 5 and sets the lock for 600 seconds. The count is
    // not cleared when a lock runs out, so the next attempt makes 6 and locks again unless its
    // password is right.
    if (user.failedLoginCount >= maximumFailures)
        user.lockedUntil = now + lockDuration;
    database.update("app_users",
                    {{"failed_login_count", user.failedLoginCount},
                     {"locked_until", user.lockedUntil},
                     {"updated_at", now}},
                    "id = ?", {user.id});
    return {.account = std::move(account)};
}

/// None when the account was deactivated or got another password while the offered one was being checked.
std::optional<AppUser> completeAttempt(Database& database, const AccountRow& account) {
    const Timestamp now = Clock::now();
    // The old hash in the condition ties the success to the password that was checked. If it was
    // replaced or the account deactivated meanwhile, no row matches, and the failure counted
    // earlier stays.
    const int changed = database.update("app_users",
                                        {{"last_login_at", now},
                                         {"failed_login_count", 0},
                                         {"locked_until", std::nullopt},
                                         {"updated_at", now}},
                                        "id = ? AND is_active = 1 AND password_hash = ?",
                                        {account.user.id, account.password.hash});
    if (changed == 0)
        return std::nullopt;
    // The row was matched in this same transaction, so it is there to be read back with its new
    // values.
    return findAccount(database, account.user.id).value().user;
}

// The later sign-in wins. On a tie the tuple decides: false sorts before true, so directors come
// first, then display name and user name without regard to case.
bool isLikelierToSignIn(const AppUser& first, const AppUser& second) {
    if (first.lastLoginAt != second.lastLoginAt)
        return first.lastLoginAt > second.lastLoginAt;
    const auto order = [](const AppUser& user) {
        return std::tuple(user.role != AppRoles::director, user.displayName.toLower(),
                          user.username.toLower());
    };
    return order(first) < order(second);
}

OptionalText selectSuggestedLoginUsername(std::vector<AppUser> activeUsers, const QString& preferred) {
    // With blank names gone, a blank preferred name matches nobody and the choice falls to the
    // latest sign-in.
    std::erase_if(activeUsers, [](const AppUser& user) { return isBlank(user.username); });
    if (activeUsers.empty())
        return std::nullopt;
    for (const AppUser& user : activeUsers) {
        if (user.username.trimmed().toLower() == preferred.trimmed().toLower())
            return user.username.trimmed();
    }
    return std::ranges::min_element(activeUsers, isLikelierToSignIn)->username.trimmed();
}

} // namespace

std::optional<AppUser> UserRepository::login(const QString& username, const QString& password) const {
    const QString name = username.trimmed();
    const auto record = [&](const QString& action, const QString& detail) {
        // Both values go into one arg call, so a "%2" typed as part of a name is not taken for a
        // placeholder.
        writeAudit(action, QString("Kullanici=%1; %2").arg(name.left(longestAuditedName), detail));
    };

    // The count is stored before the slow check starts, so a parallel attempt already sees it.
    const Attempt attempt = database().transaction([&] { return beginAttempt(database(), name); });
    if (!attempt.account) {
        // As slow as a wrong password, so that the refusal does not tell which names exist.
        PasswordService::verify(PasswordRecord::standIn(), password);
        record(attempt.refusalAction, attempt.refusalDetail);
        return std::nullopt;
    }
    if (PasswordService::verify(attempt.account->password, password)) {
        if (auto user =
                database().transaction([&] { return completeAttempt(database(), *attempt.account); })) {
            record("GIRIS_BASARILI", "Rol=" + user->role);
            return user;
        }
    }
    // Also reached when the password was right but completeAttempt found the row changed. A third
    // failure is recorded with HataSayisi=3 and "-" for the lock, a fifth with the time its lock
    // ends.
    const AppUser& counted = attempt.account->user;
    record(counted.lockedUntil ? "HESAP_GECICI_KILITLENDI" : "GIRIS_BASARISIZ",
           QString("Neden=SIFRE; HataSayisi=%1; KilitBitis=%2")
               .arg(counted.failedLoginCount)
               .arg(counted.lockedUntil ? counted.lockedUntil->toIso() : "-"));
    return std::nullopt;
}

// Ask after login, which has already counted the attempt: after the third wrong password the row
// holds 3 and the message leaves 2 attempts.
OptionalText UserRepository::getLoginFailureMessage(const QString& username) {
    const auto account = findAccountByName(database(), username.trimmed());
    if (!account)
        return std::nullopt;
    const AppUser& user = account->user;
    if (!user.isActive)
        return "Bu kullanıcı hesabı pasiftir.";
    if (user.isLocked())
        return QString("Hesap geçici olarak kilitlendi. %1 sonrasında tekrar deneyin.")
            .arg(user.lockedUntil->toDisplay());
    if (user.failedLoginCount <= 0)
        return std::nullopt;
    // The lock has run out but the count stands at the limit or above, so the subtraction below
    // would give zero or less.
    if (user.failedLoginCount >= maximumFailures)
        return "Kullanıcı adı veya şifre hatalı.";
    return QString("Kullanıcı adı veya şifre hatalı. Geçici kilide %1 deneme kaldı.")
        .arg(maximumFailures - user.failedLoginCount);
}

std::optional<AppUser> UserRepository::loginLocalDirectorIfAllowed() const {
    if (isLocalDirectorPasswordEnabled())
        return std::nullopt;
    auto director =
        database().queryOne("SELECT * FROM app_users WHERE role = ? AND is_active = 1 ORDER BY id",
                            {AppRoles::director}, AppUser::fromRow);
    if (!director)
        return std::nullopt;
    director->lastLoginAt = Clock::now();
    database().update("app_users", {{"last_login_at", director->lastLoginAt}, {"failed_login_count", 0}},
                      "id = ?", {director->id});
    writeAudit("YEREL_MUDUR_SIFRESIZ_GIRIS", QString("KullaniciId=%1; YerelTerminal=true").arg(director->id));
    return director;
}

bool UserRepository::isLocalDirectorPasswordEnabled() {
    // A missing setting reads as "true", and only "false", in any case, allows the sign-in without
    // a password.
    return SystemSettings::read(directorPasswordKey).value_or("true").toLower() != "false";
}

void UserRepository::setLocalDirectorPasswordEnabled(bool enabled) {
    SystemSettings::write(directorPasswordKey, boolText(enabled), Clock::now());
}

qint64 UserRepository::countUsers() {
    return database().integer("SELECT COUNT(*) AS total FROM app_users").value_or(0);
}

OptionalText UserRepository::getSuggestedLoginUsername(const QString& preferred) {
    return selectSuggestedLoginUsername(
        database().query("SELECT * FROM app_users WHERE is_active = 1 ORDER BY id", {}, AppUser::fromRow),
        preferred);
}

void UserRepository::recordSessionEvent(const QString& action, const AppUser& user) const {
    // The entry names the session's user as actor, who may be a manager and not the given user.
    const AppUser actor = guard().requireSameUserOrManageUsers(user.id);
    writeAudit(action, QString("Kullanici=%1; Rol=%2; ").arg(user.username, user.role), actor.username);
}

} // namespace merovia
