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

std::optional<QByteArray> storedPepper(SecretScope scope) {
    const OptionalText text = SecretStore::read(StudentPinService::pepperStoreKey, scope);
    const auto pepper = text ? crypto::decodeBase64(*text) : std::nullopt;
    return pepper && pepper->size() >= pepperLength ? pepper : std::nullopt;
}

/// Stores the computer's pepper after the re-keying has begun: in this order no failure can leave a pepper
/// behind whose recovery never began. A pepper whose credentials are all stored already ends it at once.
QByteArray keep(const QByteArray& pepper) {
    PinPepperRecovery::begin(idOf(pepper));
    SecretStore::write(StudentPinService::pepperStoreKey, pepper.toBase64(), SecretScope::machine);
    return pepper;
}

/// Earlier versions kept the pepper for one OS account. The first account here to need the computer's pepper
/// brings its own along, so that its PINs still match; those that other accounts stored under theirs are
/// re-keyed like those of a lost pepper.
std::optional<QByteArray> takeOverUsersPepper() {
    const std::optional<QByteArray> pepper = storedPepper(SecretScope::user);
    if (!pepper)
        return std::nullopt;
    keep(*pepper);
    // The computer's pepper is the one that counts from now on; a copy left behind would only be one more
    // place to steal it from.
    SecretStore::remove(StudentPinService::pepperStoreKey, SecretScope::user);
    return pepper;
}

/// One pepper for the computer: a PIN must mean one pupil whichever account stored it and whichever looks for
/// it, so it is sealed for the machine and kept beside the database.
QByteArray currentPepper() {
    std::optional<QByteArray> pepper = storedPepper(SecretScope::machine);
    if (!pepper) {
        SecretStore::exclusively(
            StudentPinService::pepperStoreKey,
            [&pepper] {
                pepper = storedPepper(SecretScope::machine);
                if (!pepper)
                    pepper = takeOverUsersPepper();
                if (!pepper)
                    pepper = keep(crypto::randomBytes(pepperLength));
            },
            SecretScope::machine);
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
