/*
 * Carries a password reset through its two halves: issuing a request code for an account, and
 * applying the response code that answers it. The request table links them: `createRequest` stores
 * a waiting row with a nonce, and `applyResponseCode` accepts a response only against such a row.
 * Checks that must leave a trace run before the transaction, then the database is copied, and then
 * the account, the request and the audit entry change together. A request leaves the waiting state
 * when it is used, replaced, expired or closed by bad attempts.
 */
#include "features/auth/data/password_reset_repository.h"

#include "base/clock.h"
#include "base/files.h"
#include "core/format/web_links.h"
#include "core/platform/uri_launcher.h"
#include "data/application_paths.h"
#include "features/auth/data/account_rows.h"
#include "features/auth/domain/account_contact.h"
#include "features/auth/services/reset_codes.h"
#include "features/auth/services/support_settings.h"
#include "features/auth/services/support_signature_verifier.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace merovia {
namespace {

constexpr int maximumBadAttempts = 5;

// An account has one request waiting at most; those that ended are kept only as far back as anybody could
// still ask about one.
constexpr int keptRequestsPerAccount = 10;

namespace RequestStatus {
// These words are stored in the table, so changing one would cut off the rows that already hold
// it.
constexpr const char* waiting = "BEKLIYOR";
constexpr const char* replaced = "IPTAL";
constexpr const char* used = "KULLANILDI";
constexpr const char* expired = "SURESI_DOLDU";
constexpr const char* closedByBadAttempts = "HATALI_DENEME_KAPALI";
} // namespace RequestStatus

struct StoredRequest {
    QString nonce;
    QString status;
    qint64 attempts;
    Timestamp expiresAt;

    static StoredRequest fromRow(const Row& row) {
        return {.nonce = row.text("nonce"),
                .status = row.text("status"),
                .attempts = row.integer("attempts"),
                .expiresAt = row.time("expires_at")};
    }
};

// Without an identifier the active directors are meant. Two rows are enough for the caller to tell
// none, one and several apart. A phone matches only if it is stored in the form that
// `normalizePhone` gives.
std::vector<AppUser> accountsMatching(Database& database, const QString& identifier) {
    if (identifier.isEmpty())
        return database.query("SELECT * FROM app_users WHERE is_active = 1 AND role = ? ORDER BY id LIMIT 2",
                              {AppRoles::director}, AppUser::fromRow);
    return database.query(R"(
        SELECT * FROM app_users
        WHERE is_active = 1 AND (username = ? COLLATE NOCASE OR email = ? COLLATE NOCASE OR phone = ?)
        LIMIT 2)",
                          {identifier, normalizeEmail(identifier), normalizePhone(identifier)},
                          AppUser::fromRow);
}

// Touches waiting rows only, so requests that were used, expired or closed keep their status.
void cancelWaitingRequests(Database& database, Id userId) {
    database.update("password_reset_requests", {{"status", RequestStatus::replaced}},
                    "user_id = ? AND status = ?", {userId, RequestStatus::waiting});
}

// Of 12 requests the 2 oldest go. `rowid` decides between requests made at the same time, so the
// later one is kept.
void forgetOldRequests(Database& database, Id userId) {
    database.execute(R"(
        DELETE FROM password_reset_requests
        WHERE user_id = ?1 AND request_id NOT IN (
            SELECT request_id FROM password_reset_requests WHERE user_id = ?1
            ORDER BY created_at DESC, rowid DESC LIMIT ?2))",
                     {userId, keptRequestsPerAccount});
}

// The account has to match as well as the request id. Attempts are looked at before the status: a
// request closed by bad attempts is no longer waiting either, and would otherwise get the more
// general message.
StoredRequest requireWaitingRequest(Database& database, const ResetResponse& response) {
    const auto request =
        database.queryOne("SELECT * FROM password_reset_requests WHERE request_id = ? AND user_id = ?",
                          {response.requestId, response.userId}, StoredRequest::fromRow);
    if (!request)
        throw StateError("Bu bilgisayarda eşleşen talep bulunamadı.");
    if (request->attempts >= maximumBadAttempts)
        throw StateError("Talep çok fazla hatalı deneme nedeniyle kapatıldı.");
    if (request->status != RequestStatus::waiting)
        throw StateError("Bu talep daha önce kullanılmış veya iptal edilmiş.");
    return *request;
}

// Both expressions see the old count: at 4 attempts, 4 + 1 >= 5 stores 5 and closes the request.
// The count is written before the throw, and a request that is no longer waiting is not counted
// any further.
[[noreturn]] void refuseAsBadAttempt(Database& database, const QString& requestId, const QString& message) {
    database.execute(
        R"(
        UPDATE password_reset_requests
        SET attempts = attempts + 1, status = CASE WHEN attempts + 1 >= ? THEN ? ELSE status END
        WHERE request_id = ? AND status = ?)",
        {maximumBadAttempts, RequestStatus::closedByBadAttempts, requestId, RequestStatus::waiting});
    throw StateError(message);
}

/// Runs outside a transaction: the expiry mark and a counted attempt must outlast the refusal.
void checkAgainstRequest(Database& database, const ResetResponse& response) {
    const Timestamp now = Clock::nowUtc();
    // Checked before the request is read, so an expired response changes nothing in the table. A
    // code that ends at this very moment counts as expired.
    if (response.expiresAt <= now)
        throw StateError("Sıfırlama kodunun süresi dolmuş.");
    const StoredRequest request = requireWaitingRequest(database, response);
    if (request.expiresAt <= now) {
        // The status condition keeps a request that was used or cancelled in the meantime from
        // being marked as expired.
        database.update("password_reset_requests", {{"status", RequestStatus::expired}},
                        "request_id = ? AND status = ?", {response.requestId, RequestStatus::waiting});
        throw StateError("Şifre sıfırlama talebinin süresi dolmuş.");
    }
    // Refused without counting as a bad attempt, unlike the nonce and the name below.
    if (response.expiresAt > request.expiresAt)
        throw StateError("Yanıt süresi talep süresini aşamaz.");
    if (response.nonce != request.nonce)
        refuseAsBadAttempt(database, response.requestId, "Kod bu talebe ait değil.");
    // The account may keep its own name, also in other letter case. A name held by an inactive
    // account is taken too.
    const auto holder = findAccountByName(database, response.newUsername);
    if (holder && holder->user.id != response.userId)
        refuseAsBadAttempt(database, response.requestId,
                           "Bu yeni kullanıcı adı başka bir hesapta kullanılıyor.");
}

/// Answers the name of the folder that holds the copy. It reads through a connection of its own, so the desk
/// does not wait for it.
QString backupDatabase() {
    // Names the copy by the second, such as "20260309_141530"; the audit entry quotes this name.
    const QString name = Clock::now().format("yyyyMMdd_HHmmss");
    const QString folder =
        ensureFolder(ApplicationPaths::patchBackupFolder() + "/remote_password_reset/" + name);
    const QString source = ApplicationPaths::databaseFile();
    const QString target = folder + "/" + QFileInfo(source).fileName();

    // The copy is made in a temporary folder beside its target and moved when complete, so a
    // failure leaves no half-written file under the final name. The temporary folder is removed on
    // leaving the function.
    const QTemporaryDir workspace(folder + "/partial");
    if (!workspace.isValid())
        throw FileError("Veritabanı yedeği alınamadı: " + displayPath(folder));
    // SQLite refuses VACUUM inside a transaction, so this function has to be called before one is
    // opened.
    Database(source, Database::Access::ReadOnly).execute("VACUUM INTO ?", {workspace.filePath("copy")});
    // An earlier copy of the same second was made before this reset too, and perhaps before another.
    if (!QFileInfo::exists(target))
        replaceFile(workspace.filePath("copy"), target);
    return name;
}

} // namespace

PasswordResetRequestInfo PasswordResetRepository::createRequest(const QString& identifier) const {
    // No answer to it could ever be checked.
    if (!SupportSignatureVerifier::hasKey())
        throw StateError(supportResetUnavailableMessage);
    const std::vector<AppUser> matches = accountsMatching(database(), identifier.trimmed());
    if (matches.empty())
        throw StateError("Bu bilgiyle eşleşen aktif kullanıcı hesabı bulunamadı.");
    // Does not choose between several matches: with two active directors an empty identifier ends
    // here as well.
    if (matches.size() > 1)
        throw StateError("Birden fazla hesap eşleşti. Telefon, e-posta veya kullanıcı adından birini yazın.");
    const AppUser& user = matches.front();
    const ResetRequest request = ResetRequest::issue(user);
    const QString code = request.toCode();

    database().transaction([&] {
        // Comes before the insert, or the new request would be cancelled along with the old ones.
        // The transaction ensures that an account does not lose its waiting request without
        // getting the new one.
        cancelWaitingRequests(database(), user.id);
        database().insert("password_reset_requests", {
                                                         {"request_id", request.requestId},
                                                         {"user_id", user.id},
                                                         {"username_snapshot", user.username},
                                                         {"nonce", request.nonce},
                                                         {"request_code", code},
                                                         {"status", RequestStatus::waiting},
                                                         {"created_at", request.createdAt},
                                                         {"expires_at", request.expiresAt},
                                                     });
        // Runs after the insert, so the new request counts as one of the 10 that stay.
        forgetOldRequests(database(), user.id);
        audit({.action = "UZAKTAN_SIFRE_TALEBI_OLUSTU",
               .category = "YETKI",
               .details = QString("Kullanici=%1; Talep=%2; Bitis=%3")
                              .arg(user.username, request.requestId, request.expiresAt.toIso()),
               .actorUsername = "PASSWORD_RESET_REQUEST",
               .createdAt = request.createdAt});
    });
    // The end time is turned into local time for the user; the table and the audit entry keep it
    // as issued.
    return {.username = user.username,
            .requestCode = code,
            .expiresAt = request.expiresAt.toLocal(),
            .contactHint = contactHint(user)};
}

// True means that the link was handed over without an error, not that a mail was sent. An `Error`
// from the launcher becomes false; other exceptions pass through.
bool PasswordResetRepository::openSupportEmail(const PasswordResetRequestInfo& info) {
    const QStringList body = {
        "Merhaba,",
        "",
        "Merovia kullanıcı şifresi sıfırlama talebidir.",
        "Kullanıcı: " + info.username,
        "Talep süresi: " + info.expiresAt.toDisplay(),
        "",
        "TALEP KODU:",
        info.requestCode,
        "",
        "Bu kodu Ostrel Satıcı Şifre Paneli ile onaylayınız.",
    };
    try {
        WindowsUriLauncher::open(
            mailtoLink(SupportSettings::email, "Merovia Şifre Sıfırlama Talebi", body.join('\n')));
        return true;
    } catch (const Error&) {
        return false;
    }
}

PasswordResetApplyResult PasswordResetRepository::applyResponseCode(const QString& code) const {
    const ResetResponse response = ResetResponse::fromCode(code);
    checkAgainstRequest(database(), response);
    // The password record and the copy are made before the transaction, which so stays short. The
    // copy also has to come before the update, to hold the account as it was.
    const PasswordRecord password = PasswordService::createRecord(response.temporaryPassword);
    const QString backupName = backupDatabase();

    database().transaction([&] {
        // Asked again because another window may have used or cancelled the request while the copy
        // was being made.
        requireWaitingRequest(database(), response);
        const Timestamp now = Clock::nowUtc();
        // Temporary sets `must_change_password`; the same columns reset the failed logins and lift
        // the lock. The new name is added so that both change in one update.
        SqlColumns columns = passwordColumns(password, PasswordKind::Temporary, now);
        columns.push_back({"username", response.newUsername});
        // Anything but one changed row means that the account is gone or inactive. The throw
        // leaves the request waiting, as nothing of this transaction is kept.
        if (database().update("app_users", columns, "id = ? AND is_active = 1", {response.userId}) != 1)
            throw StateError("Aktif kullanıcı hesabı güncellenemedi.");
        database().update("password_reset_requests", {{"status", RequestStatus::used}, {"used_at", now}},
                          "request_id = ?", {response.requestId});
        // The request just applied is already marked as used, so this reaches only others that are
        // still waiting for the account.
        cancelWaitingRequests(database(), response.userId);
        audit(
            {.action = "UZAKTAN_SIFRE_SIFIRLANDI",
             .category = "YETKI",
             .details =
                 QString(
                     "KullaniciId=%1; YeniKullanici=%2; Talep=%3; Yedek=%4; OgrenciKartPinVerileriDegismedi=true")
                     .arg(QString::number(response.userId), response.newUsername, response.requestId,
                          backupName),
             .actorUsername = "SIGNED_REMOTE_RESET",
             .createdAt = now});
    });
    return {.username = response.newUsername};
}

} // namespace merovia
