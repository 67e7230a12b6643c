/*
 * Checks signatures against a single RSA public key held for the whole process. The key is parsed
 * on first use and kept in a static that verify(), hasKey() and replaceKey() reach only while
 * holding keyMutex. A text that yields no usable key leaves an empty pointer, and verify() then
 * answers false.
 */
#include "features/auth/services/support_signature_verifier.h"

#include "features/auth/services/support_settings.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <mutex>

namespace merovia {
namespace {

constexpr int minimumKeyBits = 2048;

using PublicKey = std::shared_ptr<EVP_PKEY>;

/// Empty unless the text is an RSA key that is long enough.
PublicKey parseKey(const QByteArray& pem) {
    // The BIO reads straight from the text's own memory without copying it, so pem must outlive
    // it, as it does within this function.
    const std::unique_ptr<BIO, decltype(&BIO_free)> source(
        BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())), BIO_free);
    PublicKey key(PEM_read_bio_PUBKEY(source.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    const bool isUsable =
        key && EVP_PKEY_is_a(key.get(), "RSA") && EVP_PKEY_get_bits(key.get()) >= minimumKeyBits;
    return isUsable ? key : nullptr;
}

std::mutex keyMutex;

// Callers must hold keyMutex for as long as they use the result: it refers to the shared key
// itself, which replaceKey() assigns through it.
PublicKey& supportKey() {
    static PublicKey key = parseKey(SupportSettings::publicKeyPem);
    return key;
}

const unsigned char* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

} // namespace

bool SupportSignatureVerifier::verify(const QByteArray& payload, const QByteArray& signature) {
    const std::lock_guard lock(keyMutex);
    EVP_PKEY* key = supportKey().get();
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // OpenSSL answers 1 for success but may answer 0 or a negative number for failure, so only ==
    // 1 will do. The key is tested first because an empty one must not reach the calls behind it.
    const bool isSigned = key && context &&
                          EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key) == 1 &&
                          EVP_DigestVerify(context.get(), bytesOf(signature), signature.size(),
                                           bytesOf(payload), payload.size()) == 1;
    // A failed check leaves entries in the thread's OpenSSL error queue, where later code on this
    // thread could take them for its own.
    ERR_clear_error();
    return isSigned;
}

bool SupportSignatureVerifier::hasKey() {
    const std::lock_guard lock(keyMutex);
    return supportKey() != nullptr;
}

void SupportSignatureVerifier::replaceKey(const QByteArray& publicKeyPem) {
    const std::lock_guard lock(keyMutex);
    supportKey() =
        parseKey(publicKeyPem.isEmpty() ? QByteArray(SupportSettings::publicKeyPem) : publicKeyPem);
}

} // namespace merovia
