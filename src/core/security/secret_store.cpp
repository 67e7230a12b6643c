#include "core/security/secret_store.h"

#include "base/crypto.h"
#include "base/errors.h"
#include "base/files.h"
#include "data/application_paths.h"
#include "os/sealing.h"
#include "os/system.h"

#include <QFile>
#include <QLockFile>

namespace merovia {
namespace {

constexpr int lockWaitMilliseconds = 10'000;

QString folderOf(SecretScope scope) {
    return scope == SecretScope::machine ? ApplicationPaths::secretsFolder() : os::secretStoreFolder();
}

/// A user's folder is that user's alone; the machine's is open to the group of accounts that share the data
/// root, and to nobody else.
QString preparedFolderOf(SecretScope scope) {
    if (scope == SecretScope::machine)
        return os::prepareSharedFolder(folderOf(scope));
    const QString folder = ensureFolder(folderOf(scope));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

/// The machine's secrets are read by the other accounts of the group, whatever rights the writing process
/// gives new files; a user's have the rights of that process, in a folder that is that user's alone.
std::optional<QFile::Permissions> permissionsOf(SecretScope scope) {
    if (scope == SecretScope::user)
        return std::nullopt;
    return QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
}

/// The file is named by the key's hash, so no key can steer the path.
QString pathOf(const QString& key, SecretScope scope) {
    return folderOf(scope) + '/' + crypto::sha256Hex(key.toUtf8()) + ".secret";
}

QByteArray sealIn(SecretScope scope, const QByteArray& plain) {
    return scope == SecretScope::machine ? os::sealForMachine(plain, folderOf(scope)) : os::seal(plain);
}

std::optional<QByteArray> unsealIn(SecretScope scope, const QByteArray& sealed) {
    return scope == SecretScope::machine ? os::unsealForMachine(sealed, folderOf(scope)) : os::unseal(sealed);
}

} // namespace

OptionalText SecretStore::read(const QString& key, SecretScope scope) {
    const auto sealed = readFileIfPresent(pathOf(key, scope));
    const auto plain = sealed ? unsealIn(scope, *sealed) : std::nullopt;
    return plain ? OptionalText(QString::fromUtf8(*plain)) : std::nullopt;
}

void SecretStore::write(const QString& key, const QString& value, SecretScope scope) {
    preparedFolderOf(scope);
    writeFileAtomically(pathOf(key, scope), sealIn(scope, value.toUtf8()), permissionsOf(scope));
}

void SecretStore::remove(const QString& key, SecretScope scope) {
    QFile file(pathOf(key, scope));
    if (!file.remove() && file.exists())
        throw FileError("Güvenli depodaki kayıt silinemedi: " + file.errorString());
}

void SecretStore::exclusively(const QString& key, const std::function<void()>& work, SecretScope scope) {
    preparedFolderOf(scope);
    QLockFile lock(pathOf(key, scope) + ".lock");
    if (!lock.tryLock(lockWaitMilliseconds))
        throw FileError("Güvenli depo kilitlenemedi.");
    work();
}

} // namespace merovia
