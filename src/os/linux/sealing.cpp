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

/// A key file and who may read it.
struct KeyFile {
    QString folder;
    QString name;
    QFile::Permissions permissions;

    QString path() const { return folder + '/' + name; }
};

KeyFile userKey() {
    return {secretStoreFolder(), "store.key", QFile::ReadOwner | QFile::WriteOwner};
}

/// Every account that shares the folder shares its group, and the group reads the key.
KeyFile machineKey(const QString& folder) {
    return {folder, "machine.key",
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup};
}

std::optional<QByteArray> storedKey(const KeyFile& keyFile) {
    const auto key = readFileIfPresent(keyFile.path());
    return key && key->size() == keySize ? key : std::nullopt;
}

QByteArray storedOrNewKey(const KeyFile& keyFile) {
    // Whoever comes second waits here and then finds the first one's key.
    const bool isShared = keyFile.permissions.testFlag(QFile::ReadGroup);
    FileLock lock(ensureFolder(keyFile.folder) + '/' + keyFile.name + ".lock", isShared);
    if (!lock.lock())
        throw FileError("Güvenli depo anahtarı kilitlenemedi.");
    if (const auto key = storedKey(keyFile))
        return *key;

    const QByteArray key = crypto::randomBytes(keySize);
    QSaveFile file(keyFile.path());
    const bool saved = file.open(QIODevice::WriteOnly) && file.setPermissions(keyFile.permissions) &&
                       file.write(key) == keySize && file.flush() && file.commit();
    if (!saved)
        throw FileError("Güvenli depo anahtarı yazılamadı: " + file.errorString());
    return key;
}

std::optional<QByteArray> unsealWith(const KeyFile& keyFile, const QByteArray& sealed) {
    const auto key = storedKey(keyFile);
    return key ? crypto::decrypt(*key, sealed) : std::nullopt;
}

} // namespace

QByteArray seal(const QByteArray& plain) {
    return crypto::encrypt(storedOrNewKey(userKey()), plain);
}

std::optional<QByteArray> unseal(const QByteArray& sealed) {
    return unsealWith(userKey(), sealed);
}

QByteArray sealForMachine(const QByteArray& plain, const QString& folder) {
    return crypto::encrypt(storedOrNewKey(machineKey(folder)), plain);
}

std::optional<QByteArray> unsealForMachine(const QByteArray& sealed, const QString& folder) {
    return unsealWith(machineKey(folder), sealed);
}

} // namespace merovia::os
