#include "features/students/data/student_pin_service.h"

#include "base/crypto.h"
#include "core/security/secret_store.h"
#include "features/students/data/pin_pepper_recovery.h"

#include <QRandomGenerator>

namespace merovia {
namespace {

constexpr int pepperLength = 32;

QString idOf(const QByteArray& pepper) {
    return crypto::sha256Hex(pepper).left(16);
}

std::optional<QByteArray> storedPepper() {
    const OptionalText text = SecretStore::read(StudentPinService::pepperStoreKey);
    const auto pepper = text ? crypto::decodeBase64(*text) : std::nullopt;
    return pepper && pepper->size() >= pepperLength ? pepper : std::nullopt;
}

QByteArray createPepper() {
    const QByteArray pepper = crypto::randomBytes(pepperLength);
    // In this order no failure can leave a new pepper behind whose recovery never began.
    PinPepperRecovery::begin(idOf(pepper));
    SecretStore::write(StudentPinService::pepperStoreKey, pepper.toBase64());
    return pepper;
}

QByteArray currentPepper() {
    std::optional<QByteArray> pepper = storedPepper();
    if (!pepper) {
        SecretStore::exclusively(StudentPinService::pepperStoreKey, [&pepper] {
            pepper = storedPepper();
            if (!pepper)
                pepper = createPepper();
        });
    }
    return *pepper;
}

} // namespace

PinCredential StudentPinService::createCredential(const QString& pin) {
    return {.key = createLookupKey(pin), .verifier = PasswordRecord::derive(pin)};
}

StudentPinLookupKey StudentPinService::createLookupKey(const QString& pin) {
    if (!isFourDigits(pin))
        throw ArgumentError("Öğrenci PIN’i tam 4 rakam olmalıdır.");
    const QByteArray pepper = currentPepper();
    return {.pepperId = idOf(pepper), .legacyLookupHash = crypto::hmacSha256(pepper, pin.toUtf8()).toHex()};
}

bool StudentPinService::verify(const PasswordRecord& verifier, const QString& pin) {
    return isFourDigits(pin) && verifier.matches(pin);
}

QString StudentPinService::generatePin() {
    return QString::number(QRandomGenerator::system()->bounded(1000, 10000));
}

} // namespace merovia
