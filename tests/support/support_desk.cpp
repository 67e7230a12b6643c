/*
 * Issues password-reset responses signed with an RSA key made for the tests. The constructor hands
 * the public half to SupportSignatureVerifier as PEM; answer() copies the request's identifying
 * fields into a payload, and sign() turns that into a response code.
 */
#include "support/support_desk.h"

#include "features/auth/services/support_signature_verifier.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace merovia::test {
namespace {

constexpr auto base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Generated on first use and kept for the whole process, since making an RSA key is slow; every
// SupportDesk signs with the same pair.
EVP_PKEY* keyPair() {
    static EVP_PKEY* const pair = EVP_RSA_gen(2048);
    return pair;
}

} // namespace

SupportDesk::SupportDesk() {
    const std::unique_ptr<BIO, decltype(&BIO_free)> pem(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PUBKEY(pem.get(), keyPair());
    char* text = nullptr;
    const long size = BIO_get_mem_data(pem.get(), &text);
    // `text` points into the BIO's own memory, so the bytes are copied before the BIO is freed.
    SupportSignatureVerifier::replaceKey(QByteArray(text, size));
}

SupportDesk::~SupportDesk() {
    SupportSignatureVerifier::replaceKey({});
}

Json SupportDesk::read(const QString& requestCode) {
    return tryParseJson(QByteArray::fromBase64(requestCode.section('.', 1).toUtf8(), base64Url)).value();
}

QString SupportDesk::answer(const QString& requestCode, const Json& changes) const {
    const Json request = read(requestCode);
    Json payload = {
        {"rid", request["rid"]}, {"n", request["n"]},       {"uid", request["uid"]},
        {"nu", newUsername},     {"tp", temporaryPassword}, {"exp", request["exp"]},
    };
    // Applied last, so a test can override even a field copied from the request, such as "exp".
    payload.update(changes);
    return sign(toJsonBytes(payload));
}

QString SupportDesk::sign(const QByteArray& payload) const {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // A 2048-bit key gives signatures of exactly 256 bytes, so the buffer needs no trimming
    // afterwards.
    QByteArray signature(EVP_PKEY_get_size(keyPair()), '\0');
    size_t size = signature.size();
    EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, keyPair());
    EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(payload.constData()), payload.size());
    // The signature covers the raw payload bytes, not their Base64 text.
    return QString::fromLatin1("WEQRES1." + payload.toBase64(base64Url) + "." +
                               signature.toBase64(base64Url));
}

} // namespace merovia::test
