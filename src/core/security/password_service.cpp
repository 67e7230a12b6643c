/*
 * Hashes and checks passwords and PINs. Both services apply their own rules to the text and leave
 * the hashing to PasswordRecord, which keeps salt, hash and iteration count together so that
 * matches can repeat the derivation.
 */
#include "core/security/password_service.h"

#include "base/crypto.h"
#include "base/errors.h"
#include "data/database/row.h"

#include <QRegularExpression>

namespace merovia {

PasswordRecord PasswordRecord::derive(const QString& secret) {
    const QByteArray salt = crypto::randomBytes(16);
    return {.hash = crypto::pbkdf2(secret.toUtf8(), salt, defaultIterations).toBase64(),
            .salt = salt.toBase64()};
}

// A null count is read as defaultIterations, so changing that constant would stop such rows from
// matching.
PasswordRecord PasswordRecord::fromRow(const Row& row, const std::string& prefix) {
    return {
        .hash = row.text(prefix + "_hash"),
        .salt = row.text(prefix + "_salt"),
        .iterations =
            static_cast<int>(row.optionalInteger(prefix + "_iterations").value_or(defaultIterations)),
    };
}

// Uses the record's own count, so records with different counts work side by side.
bool PasswordRecord::matches(const QString& secret) const {
    const auto saltBytes = crypto::decodeBase64(salt);
    const auto hashBytes = crypto::decodeBase64(hash);
    if (!saltBytes || !hashBytes || iterations < 1)
        return false;
    return crypto::constantTimeEquals(crypto::pbkdf2(secret.toUtf8(), *saltBytes, iterations), *hashBytes);
}

// Keeps the default iteration count, which makes matches do the full work. Both texts must stay
// valid Base64, since matches returns early on anything else.
const PasswordRecord& PasswordRecord::standIn() {
    // Fixed bytes, derived from no secret: finding one that hashes to them is as hard as reversing SHA-256.
    static const PasswordRecord record = {
        .hash = "c3RhbmQtaW4gdmVyaWZpZXIsIG1hdGNoZXMgbm9uZS4=",
        .salt = "bWVyb3ZpYS1zdGFuZC1pbg==",
    };
    return record;
}

// With Allow, "1234" skips the password rules; with Refuse it fails on its length.
PasswordRecord PasswordService::createRecord(const QString& password, DirectorPin directorPin) {
    if (directorPin == DirectorPin::Refuse || !isDirectorPin(password))
        validatePassword(password);
    return PasswordRecord::derive(password);
}

bool PasswordService::verify(const PasswordRecord& record, const QString& password) {
    return record.matches(password);
}

bool PasswordService::isDirectorPin(const QString& text) {
    return isFourDigits(text);
}

void PasswordService::validatePassword(const QString& password) {
    // The message spells out the 8, so it must change together with minimumLength.
    if (password.size() < minimumLength)
        throw ArgumentError("Şifre en az 8 karakter olmalıdır.");
    if (!password.contains(QRegularExpression("[A-Za-zÇĞİÖŞÜçğıöşü]")) || digitsOf(password).isEmpty())
        throw ArgumentError("Şifre en az bir harf ve bir rakam içermelidir.");
}

void TeacherPinService::validate(const QString& pin) {
    if (!isFourDigits(pin))
        throw FormatError("Öğretmen PIN’i tam 4 rakam olmalıdır.");
}

TeacherPinRecord TeacherPinService::createRecord(const QString& pin) {
    validate(pin);
    return PasswordRecord::derive(pin);
}

// Anything but four digits is refused before the slow hash.
bool TeacherPinService::verify(const TeacherPinRecord& record, const QString& pin) {
    return isFourDigits(pin) && record.matches(pin);
}

} // namespace merovia
