#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// The cryptography the program needs, all of it done by OpenSSL.
namespace merovia::crypto {

QByteArray randomBytes(int count);

QByteArray sha256(const QByteArray& data);

/// The digest as 64 lower-case hexadecimal digits.
QString sha256Hex(const QByteArray& data);

QByteArray hmacSha256(const QByteArray& key, const QByteArray& data);

/// PBKDF2 of RFC 8018 over HMAC-SHA-256. Throws ArgumentError for fewer than one iteration.
QByteArray pbkdf2(const QByteArray& secret, const QByteArray& salt, int iterations, int length = 32);

/// Compares in a time that does not depend on where the two differ.
bool constantTimeEquals(const QByteArray& first, const QByteArray& second);

/// Standard Base64, or none when the text is anything else.
std::optional<QByteArray> decodeBase64(const QString& text);

/// AES-256-GCM under a 32-byte key. The result is nonce, cipher text and tag.
QByteArray encrypt(const QByteArray& key, const QByteArray& plain);

/// None when the key is wrong or a byte was changed.
std::optional<QByteArray> decrypt(const QByteArray& key, const QByteArray& sealed);

} // namespace merovia::crypto
