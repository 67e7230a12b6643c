#include "os/sealing.h"

#include "base/crypto.h"
#include "base/errors.h"
#include "base/files.h"
#include "os/linux/file_lock.h"
#include "os/system.h"

#include <QSaveFile>

namespace merovia::os {
namespace {

constexpr int keySize = 32;

QString keyPath() {
    return secretStoreFolder() + "/store.key";
}

std::optional<QByteArray> storedKey() {
    const auto key = readFileIfPresent(keyPath());
    return key && key->size() == keySize ? key : std::nullopt;
}

QByteArray storedOrNewKey() {
    // Whoever comes second waits here and then finds the first one's key.
    FileLock lock(ensureFolder(secretStoreFolder()) + "/store.key.lock");
    if (!lock.lock())
        throw FileError("Güvenli depo anahtarı kilitlenemedi.");
    if (const auto key = storedKey())
        return *key;

    const QByteArray key = crypto::randomBytes(keySize);
    QSaveFile file(keyPath());
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
                       file.write(key) == keySize && file.flush() && file.commit();
    if (!saved)
        throw FileError("Güvenli depo anahtarı yazılamadı: " + file.errorString());
    return key;
}

} // namespace

QByteArray seal(const QByteArray& plain) {
    return crypto::encrypt(storedOrNewKey(), plain);
}

std::optional<QByteArray> unseal(const QByteArray& sealed) {
    const auto key = storedKey();
    return key ? crypto::decrypt(*key, sealed) : std::nullopt;
}

} // namespace merovia::os
