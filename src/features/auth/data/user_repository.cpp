/*
 * Creates, edits, unlocks and lists the management accounts and changes their passwords. Apart
 * from the very first account, a change asks the session guard first, makes any password hash
 * outside the transaction because hashing is slow, and asks for the right again inside the
 * transaction that writes. Administration needs two answers: the guard's manage right and the
 * founder rule, which is judged on the live row. A refusal is thrown, so a change that the
 * transaction turns down never reaches the audit entry written after it.
 */
#include "features/auth/data/user_repository.h"

#include "base/clock.h"
#include "features/auth/data/account_rows.h"
#include "features/auth/domain/account_contact.h"

namespace merovia {
namespace {

// Lengths are taken after trimming because the name is stored trimmed: "ab " counts as two
// characters and is refused.
void validateUserFields(const UserDraft& draft) {
    if (draft.username.trimmed().size() < 3)
        throw ArgumentError("Kullanıcı adı en az 3 karakter olmalıdır.");
    if (isBlank(draft.displayName))
        throw ArgumentError("Ad soyad alanı zorunludur.");
    if (!hasKey(AppRoles::all(), draft.role))
        throw ArgumentError("Geçersiz kullanıcı rolü.");
}

/// What both a new and an edited account store. Without a password the stored one and its lock stay.
SqlColumns accountColumns(const UserDraft& draft, const std::optional<PasswordRecord>& password,
                          PasswordKind kind, const Timestamp& now) {
    // Without a password the list starts from the time alone, so the update names no password
    // column and leaves the stored hash as it is.
    SqlColumns columns = password ? passwordColumns(*password, kind, now) : SqlColumns{{"updated_at", now}};
    columns.push_back({"username", draft.username.trimmed()});
    columns.push_back({"display_name", draft.displayName.trimmed()});
    columns.push_back({"email", normalizeEmail(draft.email)});
    columns.push_back({"phone", normalizePhone(draft.phone)});
    columns.push_back({"role", draft.role});
    return columns;
}

void requireFreeUsername(Database& database, const QString& username, std::optional<Id> owner) {
    const auto holder = findAccountByName(database, username.trimmed());
    // An empty owner equals no id, so for a new account any holder of the name refuses it. When
    // editing, the account's own row passes and it can keep its name.
    if (holder && holder->user.id != owner)
        throw StateError("Bu kullanıcı adı başka bir hesapta kullanılıyor.");
}

// Compares the stored role with the wanted one. A director edited into a founder fails the first
// test; a founder made passive or given another role fails the second. A founder who stays an
// active founder passes, so name, contact and password can still be edited.
void requireFounderUnchanged(const AppUser& stored, const UserDraft& draft) {
    const bool isFounder = stored.role == AppRoles::founder;
    const bool wantsFounder = draft.role == AppRoles::founder;
    if (wantsFounder && !isFounder)
        throw StateError("Kurucu rolü yeni bir Kurucu hesabı oluşturularak tanımlanır.");
    if (isFounder && (!wantsFounder || !draft.isActive))
        throw StateError("Kurucu hesabı pasife alınamaz ve rolü değiştirilemez.");
}

} // namespace

bool UserRepository::canAdministerUsers(const AppUser& user) const {
    if (!AppRoles::canManageUsers(user.role))
        return false;
    // The given user may be older than the row, so role and activity are taken from the table. A
    // different passwordChangedAt means the password was changed since that user was read, which
    // ends the right; a password that must still be changed withholds it too.
    const auto live =
        database().queryOne("SELECT * FROM app_users WHERE id = ?", {user.id}, AppUser::fromRow);
    if (!live || !live->isActive || live->mustChangePassword ||
        live->passwordChangedAt != user.passwordChangedAt)
        return false;
    // Any founder row, active or not, takes the right from the directors.
    return live->role == AppRoles::founder || (live->role == AppRoles::director && !hasFounder());
}

AppUser UserRepository::requireUserAdministrator() const {
    AppUser user = guard().requireManageUsers();
    if (!canAdministerUsers(user))
        throw AuthorizationException(
            "MANAGE_USERS", "Kurucu hesabı tanımlandıktan sonra kullanıcı yetkilerini Kurucu yönetir.");
    return user;
}

bool UserRepository::hasFounder() {
    return database().exists("SELECT 1 FROM app_users WHERE role = ?", {AppRoles::founder});
}

Id UserRepository::createUser(const UserDraft& draft) const {
    validateUserFields(draft);
    // Read before the hash because it decides whether a PIN is allowed; the transaction counts
    // again.
    const bool isFirstSetup = countUsers() == 0;
    if (!isFirstSetup)
        guard().requireManageUsers();
    else if (draft.role != AppRoles::director)
        throw AuthorizationException("FIRST_SETUP_DIRECTOR", "İlk kullanıcı hesabı müdür rolünde olmalıdır.");
    const PasswordRecord password =
        PasswordService::createRecord(draft.password, isFirstSetup ? PasswordService::DirectorPin::Allow
                                                                   : PasswordService::DirectorPin::Refuse);

    // Stays empty for the first account, as there is no session user to name in the audit.
    OptionalText actor;
    const Id id = database().transaction([&] {
        // Two computers can both count 0 before hashing. Once one has stored its director, the
        // other counts 1 here while isFirstSetup is still true, and is refused instead of adding
        // an account without a session.
        if (countUsers() > 0) {
            if (isFirstSetup)
                throw StateError("İlk hesap oluşturuldu. Lütfen yeniden giriş yapın.");
            actor = requireUserAdministrator().username;
        }
        if (draft.role == AppRoles::founder && hasFounder())
            throw StateError("Bu okul için zaten bir Kurucu hesabı tanımlı.");
        requireFreeUsername(database(), draft.username, std::nullopt);
        const Timestamp now = Clock::now();
        SqlColumns columns = accountColumns(draft, password, PasswordKind::Own, now);
        columns.push_back({"is_active", true});
        columns.push_back({"created_at", now});
        return database().insert("app_users", columns);
    });
    writeAudit("KULLANICI_EKLENDI", QString("Kullanici=%1; Rol=%2").arg(draft.username.trimmed(), draft.role),
               actor);
    return id;
}

void UserRepository::updateUser(Id id, const UserDraft& draft) const {
    const AppUser actor = guard().requireManageUsers();
    validateUserFields(draft);
    std::optional<PasswordRecord> password;
    // Hashed before the transaction, so that the database is not held up meanwhile.
    if (!draft.password.isEmpty())
        password = PasswordService::createRecord(draft.password);
    SqlColumns columns = accountColumns(draft, password, PasswordKind::Temporary, Clock::now());
    columns.push_back({"is_active", draft.isActive});

    database().transaction([&] {
        requireUserAdministrator();
        // The founder check needs the role as it stands at the moment of writing, not as it was
        // when the form was filled in.
        const auto stored = findAccount(database(), id);
        if (!stored)
            throw StateError("Kullanıcı bulunamadı.");
        requireFounderUnchanged(stored->user, draft);
        requireFreeUsername(database(), draft.username, id);
        database().update("app_users", columns, "id = ?", {id});
    });
    writeAudit("KULLANICI_GUNCELLENDI",
               QString("Id=%1; Kullanici=%2; Rol=%3; Aktif=%4; SifreDegisti=%5")
                   .arg(QString::number(id), draft.username.trimmed(), draft.role, boolText(draft.isActive),
                        boolText(password.has_value())),
               actor.username);
}

void UserRepository::unlockUser(const QString& actorUsername, Id id) const {
    // The audit entry names this actor, so the name must be that of the session's user; a mismatch
    // stops before anything changes.
    if (guard().requireManageUsers().username != actorUsername)
        throw AuthorizationException("ACTOR_MATCH", "İşlemi yapan kullanıcı doğrulanamadı.");
    database().transaction([&] {
        requireUserAdministrator();
        // Both fields have to go: with the count left at 5, the next wrong password would lock the
        // account again at once.
        database().update(
            "app_users",
            {{"failed_login_count", 0}, {"locked_until", std::nullopt}, {"updated_at", Clock::now()}},
            "id = ?", {id});
    });
    writeAudit("HESAP_KILIDI_ACILDI", QString("HedefKullaniciId=%1; Yapan=%2").arg(id).arg(actorUsername),
               actorUsername);
}

std::vector<AppUser> UserRepository::getUsers() const {
    requireUserAdministrator();
    return database().query(
        "SELECT * FROM app_users ORDER BY is_active DESC, display_name COLLATE TURKISH, username COLLATE TURKISH",
        {}, AppUser::fromRow);
}

std::optional<AppUser> UserRepository::getUserById(Id id) const {
    guard().requireSameUserOrManageUsers(id);
    return database().queryOne("SELECT * FROM app_users WHERE id = ?", {id}, AppUser::fromRow);
}

void UserRepository::changeOwnPassword(const AppUser& user, const QString& currentPassword,
                                       const QString& newPassword) const {
    // The guard also lets a manager through for another account, but that account's current
    // password is still required. The audit therefore names account and actor separately.
    const AppUser actor = guard().requireSameUserOrManageUsers(user.id);
    const auto account = findAccount(database(), user.id);
    if (!account || !account->user.isActive)
        throw StateError("Aktif kullanıcı hesabı bulunamadı.");
    if (!PasswordService::verify(account->password, currentPassword)) {
        writeAudit("SIFRE_DEGISTIRME_BASARISIZ",
                   QString("Kullanici=%1; Neden=MEVCUT_SIFRE").arg(user.username), actor.username);
        throw StateError("Mevcut şifre doğru değil.");
    }
    // The current password has just been verified, so comparing the two texts is enough to refuse
    // the stored one without another slow hash.
    if (newPassword == currentPassword)
        throw ArgumentError("Yeni şifre mevcut şifreyle aynı olamaz.");
    const PasswordRecord password = PasswordService::createRecord(newPassword);

    database().transaction([&] {
        // The session may have been locked during the two slow hashes.
        guard().requireSameUserOrManageUsers(user.id);
        database().update("app_users", passwordColumns(password, PasswordKind::Own, Clock::now()), "id = ?",
                          {user.id});
    });
    writeAudit("SIFRE_DEGISTIRILDI", QString("Kullanici=%1; Yontem=OTURUM_ICI").arg(user.username),
               actor.username);
}

void UserRepository::writeAudit(const QString& action, const QString& details,
                                const OptionalText& actor) const {
    // Without an actor the entry carries the empty default, as at sign-in, where there is no
    // session user yet.
    audit({.action = action, .category = "YETKI", .details = details, .actorUsername = actor});
}

} // namespace merovia
