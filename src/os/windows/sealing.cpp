#include "os/sealing.h"

#include "base/errors.h"
#include "os/windows/win32/data_protection.h"

namespace merovia::os {

QByteArray seal(const QByteArray& plain) {
    if (const auto sealed = win32::protectData(plain.toStdString()))
        return QByteArray::fromStdString(*sealed);
    throw StateError("Windows veri koruması kullanılamadı.");
}

std::optional<QByteArray> unseal(const QByteArray& sealed) {
    const auto plain = win32::unprotectData(sealed.toStdString());
    return plain ? std::optional(QByteArray::fromStdString(*plain)) : std::nullopt;
}

} // namespace merovia::os
