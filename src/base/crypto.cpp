#include "base/crypto.h"

#include "base/errors.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>

namespace merovia::crypto {
namespace {

constexpr int digestSize = 32;
constexpr int keySize = 32;
constexpr int nonceSize = 12;
constexpr int tagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* in(const QByteArray& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

unsigned char* out(QByteArray& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

int sizeOf(const QByteArray& bytes) {
    return static_cast<int>(bytes.size());
}

void require(bool succeeded) {
    if (!succeeded)
        throw StateError("Şifreleme işlemi tamamlanamadı.");
}

enum class Direction { Decrypt = 0, Encrypt = 1 };

/// Runs `data` through AES-256-GCM in place and leaves the tag to the caller.
CipherContext transform(Direction direction, const QByteArray& key, const QByteArray& nonce,
                        QByteArray& data) {
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    require(context && key.size() == keySize);
    require(EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, in(key), in(nonce),
                              static_cast<int>(direction)) == 1);
    int written = 0;
    unsigned char* bytes = out(data);
    require(EVP_CipherUpdate(context.get(), bytes, &written, bytes, sizeOf(data)) == 1);
    return context;
}

bool finish(const CipherContext& context) {
    unsigned char unused[EVP_MAX_BLOCK_LENGTH];
    int written = 0;
    return EVP_CipherFinal_ex(context.get(), unused, &written) == 1;
}

} // namespace

QByteArray randomBytes(int count) {
    QByteArray bytes(count, '\0');
    require(RAND_bytes(out(bytes), count) == 1);
    return bytes;
}

QByteArray sha256(const QByteArray& data) {
    QByteArray digest(digestSize, '\0');
    require(EVP_Digest(in(data), data.size(), out(digest), nullptr, EVP_sha256(), nullptr) == 1);
    return digest;
}

QString sha256Hex(const QByteArray& data) {
    return QString::fromLatin1(sha256(data).toHex());
}

QByteArray hmacSha256(const QByteArray& key, const QByteArray& data) {
    QByteArray digest(digestSize, '\0');
    require(HMAC(EVP_sha256(), in(key), sizeOf(key), in(data), data.size(), out(digest), nullptr) != nullptr);
    return digest;
}

QByteArray pbkdf2(const QByteArray& secret, const QByteArray& salt, int iterations, int length) {
    if (iterations < 1)
        throw ArgumentError("iterations: en az 1 olmalıdır.");
    QByteArray key(length, '\0');
    require(PKCS5_PBKDF2_HMAC(secret.constData(), sizeOf(secret), in(salt), sizeOf(salt), iterations,
                              EVP_sha256(), length, out(key)) == 1);
    return key;
}

bool constantTimeEquals(const QByteArray& first, const QByteArray& second) {
    return first.size() == second.size() && CRYPTO_memcmp(in(first), in(second), first.size()) == 0;
}

std::optional<QByteArray> decodeBase64(const QString& text) {
    const auto result =
        QByteArray::fromBase64Encoding(text.toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
    return result ? std::optional(result.decoded) : std::nullopt;
}

QByteArray encrypt(const QByteArray& key, const QByteArray& plain) {
    const QByteArray nonce = randomBytes(nonceSize);
    QByteArray data = plain;
    QByteArray tag(tagSize, '\0');
    const CipherContext context = transform(Direction::Encrypt, key, nonce, data);
    require(finish(context));
    require(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagSize, out(tag)) == 1);
    return nonce + data + tag;
}

std::optional<QByteArray> decrypt(const QByteArray& key, const QByteArray& sealed) {
    if (sealed.size() < nonceSize + tagSize)
        return std::nullopt;
    QByteArray data = sealed.mid(nonceSize, sealed.size() - nonceSize - tagSize);
    QByteArray tag = sealed.right(tagSize);
    const CipherContext context = transform(Direction::Decrypt, key, sealed.left(nonceSize), data);
    require(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagSize, out(tag)) == 1);
    return finish(context) ? std::optional(data) : std::nullopt;
}

} // namespace merovia::crypto
