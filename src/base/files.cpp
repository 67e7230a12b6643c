/*
 * Wraps file operations of Qt and the standard library so that a refusal by the system becomes a
 * FileError, whose Turkish sentence names the path through displayPath. Callers therefore get a
 * complete result or an exception and have no status to check.
 */
#include "base/files.h"

#include "base/errors.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <filesystem>

namespace merovia {

QString ensureFolder(const QString& path) {
    if (!QDir().mkpath(path))
        throw FileError("Klasör oluşturulamadı: " + displayPath(path));
    return path;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Asked after opening and reading alike, so a failed open and a read that breaks off both
    // throw, while an empty file gives empty bytes.
    if (file.error() != QFile::NoError)
        throw FileError(QString("Dosya okunamadı: %1 (%2)").arg(displayPath(path), file.errorString()));
    return content;
}

std::optional<QByteArray> readFileIfPresent(const QString& path) {
    return QFile::exists(path) ? std::optional(readFile(path)) : std::nullopt;
}

void writeFileAtomically(const QString& path, const QByteArray& content,
                         std::optional<QFileDevice::Permissions> permissions) {
    QSaveFile file(path);
    // The chain stops at the first failure. Until commit succeeds the target is untouched, and
    // QSaveFile drops its temporary file when destroyed. Rights are set before the content is
    // written.
    if (!file.open(QIODevice::WriteOnly) || (permissions && !file.setPermissions(*permissions)) ||
        file.write(content) != content.size() || !file.flush() || !file.commit())
        throw FileError(QString("Dosya yazılamadı: %1 (%2)").arg(displayPath(path), file.errorString()));
}

void replaceFile(const QString& source, const QString& target) {
    // QFile::rename refuses an existing target.
    std::error_code error;
    // With an error code passed in, a refusal is reported there instead of being thrown as a
    // filesystem_error.
    std::filesystem::rename(source.toStdU16String(), target.toStdU16String(), error);
    if (error) {
        const QString reason = QString::fromLocal8Bit(error.message().c_str());
        throw FileError(QString("Dosya taşınamadı: %1 (%2)").arg(displayPath(target), reason));
    }
}

QString displayPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace merovia
