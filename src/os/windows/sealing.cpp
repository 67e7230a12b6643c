/*
 * Seals bytes with Windows' data protection, either for the current user or for the whole machine.
 * Both ways of sealing meet in protect, and both ways of opening meet in unseal. A failed sealing
 * throws, while a failed opening gives none.
 */
#include "os/sealing.h"

#include "base/errors.h"
#include "os/windows/win32/data_protection.h"

namespace merovia::os {

namespace {

QByteArray protect(const QByteArray& plain, win32::ProtectionScope scope) {
    if (const auto sealed = win32::protectData(plain.toStdString(), scope))
        return QByteArray::fromStdString(*sealed);
    throw StateError("Windows veri koruması kullanılamadı.");
}

} // namespace

QByteArray seal(const QByteArray& plain) {
    return protect(plain, win32::ProtectionScope::user);
}

std::optional<QByteArray> unseal(const QByteArray& sealed) {
    const auto plain = win32::unprotectData(sealed.toStdString());
    return plain ? std::optional(QByteArray::fromStdString(*plain)) : std::nullopt;
}

// The machine's own protection needs no key of ours, so the folder plays no part.
QByteArray sealForMachine(const QByteArray& plain, const QString&) {
    return protect(plain, win32::ProtectionScope::machine);
}

// Sealed data itself records whether it was protected for the machine, so opening needs no scope.
std::optional<QByteArray> unsealForMachine(const QByteArray& sealed, const QString&) {
    return unseal(sealed);
}

} // namespace merovia::os
