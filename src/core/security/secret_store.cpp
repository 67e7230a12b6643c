#include "core/security/secret_store.h"

#include "base/crypto.h"
#include "base/errors.h"
#include "base/files.h"
#include "os/sealing.h"
#include "os/system.h"

#include <QFile>
#include <QLockFile>

namespace merovia {
namespace {

constexpr int lockWaitMilliseconds = 10'000;

/// The file is named by the key's hash, so no key can steer the path.
QString pathOf(const QString& key) {
    return os::secretStoreFolder() + '/' + crypto::sha256Hex(key.toUtf8()) + ".secret";
}

void prepareFolder() {
    const QString folder = ensureFolder(os::secretStoreFolder());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

OptionalText SecretStore::read(const QString& key) {
    const auto sealed = readFileIfPresent(pathOf(key));
    const auto plain = sealed ? os::unseal(*sealed) : std::nullopt;
    return plain ? OptionalText(QString::fromUtf8(*plain)) : std::nullopt;
}

void SecretStore::write(const QString& key, const QString& value) {
    prepareFolder();
    writeFileAtomically(pathOf(key), os::seal(value.toUtf8()));
}

void SecretStore::remove(const QString& key) {
    QFile file(pathOf(key));
    if (!file.remove() && file.exists())
        throw FileError("Güvenli depodaki kayıt silinemedi: " + file.errorString());
}

void SecretStore::exclusively(const QString& key, const std::function<void()>& work) {
    prepareFolder();
    QLockFile lock(pathOf(key) + ".lock");
    if (!lock.tryLock(lockWaitMilliseconds))
        throw FileError("Güvenli depo kilitlenemedi.");
    work();
}

} // namespace merovia
