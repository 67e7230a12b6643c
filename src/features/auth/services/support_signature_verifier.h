#pragma once

#include <QByteArray>

namespace merovia {

/// What a program built without the support's key says where the reset by the support would be offered, and
/// what it answers a request for one.
inline constexpr const char* supportResetUnavailableMessage =
    "Destek ile şifre sıfırlama bu kurulumda ayarlanmamış: bu program destek ekibinin sıfırlama kodlarını doğrulayamaz. Bunun yerine uygulama kapalıyken Şifre Kurtarma aracını kurtarma anahtarıyla çalıştırın ya da başka bir müdür hesabıyla giriş yapıp Kullanıcı ve Yetki Yönetimi bölümünden bu hesaba yeni şifre verin.";

/// Tells whether the support signed something: RSASSA-PKCS1-v1_5 with SHA-256 (RFC 8017) under the public key
/// built into the program. Without such a key nothing is signed.
class SupportSignatureVerifier {
public:
    static bool verify(const QByteArray& payload, const QByteArray& signature);

    /// False when the program was built without a usable key: then no reset code can ever be accepted.
    static bool hasKey();

    /// Lets a test be the support. An empty text brings the built-in key back.
    static void replaceKey(const QByteArray& publicKeyPem);
};

} // namespace merovia
