/*
 * Builds the code that carries a reset request to the support and reads the code that comes back.
 * issue() fills a request with fresh random ids and toCode() packs it as JSON in Base64url;
 * fromCode() goes the other way, but checks the signature before it parses anything. Both sides
 * share the Base64url helpers and count time in milliseconds since the epoch.
 */
#include "features/auth/services/reset_codes.h"

#include "base/clock.h"
#include "base/crypto.h"
#include "base/errors.h"
#include "base/json.h"
#include "features/auth/domain/account_contact.h"
#include "features/auth/services/support_signature_verifier.h"

namespace merovia {
namespace {

using std::chrono::milliseconds;

constexpr auto requestLifetime = 1800s;

QString encodeBase64Url(const QByteArray& bytes) {
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray decodeBase64Url(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Puts back the padding that encodeBase64Url() leaves out: 22 characters give (22 + 3) / 4 * 4
    // = 24, so two '=' are added, while 24 characters stay as they are. The abort option makes a
    // foreign character an error; without it the decoder would skip it.
    const auto result = QByteArray::fromBase64Encoding(bytes.leftJustified((bytes.size() + 3) / 4 * 4, '='),
                                                       QByteArray::Base64UrlEncoding |
                                                           QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        throw FormatError("Sıfırlama kodu çözülemedi.");
    return result.decoded;
}

qint64 epochMilliseconds(const Timestamp& time) {
    return std::chrono::duration_cast<milliseconds>(time.sinceEpoch()).count();
}

Timestamp timeOf(const Json& epochMilliseconds) {
    constexpr qint64 endOfYear9999 = 253'402'300'799'000;
    // A missing or non-integer value becomes 0, the epoch itself, and so reads as a time long
    // past. Negative values end there too, and larger ones stop at the upper bound.
    return Timestamp::fromEpoch(
        milliseconds(std::clamp<qint64>(integerOf(epochMilliseconds).value_or(0), 0, endOfYear9999)));
}

} // namespace

ResetRequest ResetRequest::issue(const AppUser& user) {
    const Timestamp now = Clock::nowUtc();
    // The 12 and 18 random bytes are multiples of three, so they encode to 16 and 24 characters
    // without any padding. Both times derive from one reading of the clock, which puts "exp"
    // exactly 1,800,000 above "iat" in the code.
    return {
        .user = user,
        .requestId = encodeBase64Url(crypto::randomBytes(12)),
        .nonce = encodeBase64Url(crypto::randomBytes(18)),
        .createdAt = now,
        .expiresAt = now + requestLifetime,
    };
}

QString ResetRequest::toCode() const {
    const Json content = {
        {"v", 1},
        {"rid", requestId},
        {"uid", user.id},
        {"u", user.username},
        {"dn", user.displayName},
        {"r", user.role},
        {"ch", contactHint(user)},
        {"n", nonce},
        {"iat", epochMilliseconds(createdAt)},
        {"exp", epochMilliseconds(expiresAt)},
    };
    return "WEQREQ1." + encodeBase64Url(toJsonBytes(content));
}

ResetResponse ResetResponse::fromCode(QString code) {
    code.removeIf([](QChar character) { return character.isSpace(); });
    const QStringList parts = code.split('.');
    if (parts.size() != 3 || parts[0] != "WEQRES1")
        throw FormatError("Sıfırlama kodu biçimi geçersiz.");
    const QByteArray payload = decodeBase64Url(parts[1]);
    // The signature covers the decoded payload bytes, not their Base64url text, and it is tested
    // before the JSON parser sees them.
    if (!SupportSignatureVerifier::verify(payload, decodeBase64Url(parts[2])))
        throw StateError("Sıfırlama kodunun imzası geçerli değil.");
    const std::optional<Json> content = tryParseJson(payload);
    if (!content || !content->is_object())
        throw FormatError("Sıfırlama içeriği geçersiz.");

    ResetResponse response = {
        .requestId = textOf(member(*content, "rid")),
        .nonce = textOf(member(*content, "n")),
        .userId = integerOf(member(*content, "uid")).value_or(0),
        .newUsername = textOf(member(*content, "nu")).trimmed(),
        .temporaryPassword = textOf(member(*content, "tp")),
        .expiresAt = timeOf(member(*content, "exp")),
    };
    // Absent members have become empty texts or 0 by now, so this one test catches them. The user
    // name was trimmed first, so blanks don't count towards its three characters.
    if (response.requestId.isEmpty() || response.nonce.isEmpty() || response.userId <= 0 ||
        response.newUsername.size() < 3)
        throw FormatError("Sıfırlama kodunda eksik alan var.");
    return response;
}

} // namespace merovia
