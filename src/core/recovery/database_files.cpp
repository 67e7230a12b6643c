#include "core/recovery/database_files.h"

#include "base/errors.h"
#include "base/files.h"
#include "os/resources.h"
#include "os/system.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

namespace merovia::database_files {
namespace {

constexpr qint64 blockBytes = 1024 * 1024;

void require(bool succeeded, const QString& problem, const QFile& file) {
    if (!succeeded)
        throw FileError(
            QString("%1: %2 (%3)").arg(problem, displayPath(file.fileName()), file.errorString()));
}

void forEachBlock(const QString& path, const std::function<void(const QByteArray&)>& use) {
    QFile file(path);
    require(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered), "Dosya okunamadı", file);
    for (qint64 left = file.size(); left > 0;) {
        const QByteArray block = file.read(std::min(left, blockBytes));
        require(!block.isEmpty(), "Dosya okunamadı", file);
        use(block);
        left -= block.size();
    }
}

QStringList companionsOf(const QString& path) {
    QStringList companions = {path + "-shm"};
    for (const QString& suffix : logSuffixes)
        companions << path + suffix;
    return companions;
}

QString writerLockOf(const QString& scratch) {
    return scratch + ".lock";
}

/// The scratch file to which a file in its folder belongs: itself, one of its companions or its lock.
QString scratchNamed(const QString& fileName) {
    static const QRegularExpression ending(R"((-shm|-wal|-journal|\.lock)\z)");
    return QString(fileName).remove(ending);
}

} // namespace

bool hasContent(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && file.size() > 0;
}

QString sha256Of(const QString& path) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    forEachBlock(path, [&hash](const QByteArray& block) { hash.addData(block); });
    return QString::fromLatin1(hash.result().toHex());
}

void copy(const QString& source, const QString& target) {
    QFile file(target);
    require(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered), "Dosya yazılamadı", file);
    forEachBlock(source, [&file](const QByteArray& block) {
        require(file.write(block) == block.size(), "Dosya yazılamadı", file);
    });
    require(os::flushToDisk(file), "Dosya yazılamadı", file);
    os::flushFolder(QFileInfo(target).path());
}

void move(const QString& source, const QString& target) {
    replaceFile(source, target);
    os::flushFolder(QFileInfo(target).path());
}

void remove(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return;
    require(file.remove(), "Dosya silinemedi", file);
    os::flushFolder(QFileInfo(path).path());
}

void removeCompanions(const QString& path) {
    for (const QString& companion : companionsOf(path))
        remove(companion);
}

void flush(const QString& path) {
    QFile file(path);
    require(file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) && os::flushToDisk(file),
            "Dosya yazılamadı", file);
}

HeldScratch::HeldScratch(const QString& path)
    : lock_(os::LockFile::tryAcquire(writerLockOf(path),
                                     QString("PID=%1").arg(QCoreApplication::applicationPid()).toUtf8())),
      scratch_(path) {
    if (!lock_)
        throw FileError(QString("Dosya yazılamadı: %1").arg(displayPath(writerLockOf(path))));
}

void removeAbandonedScratches(const QString& folder, const QString& pattern) {
    QStringList scratches;
    for (const QString& name : QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden))
        scratches << scratchNamed(name);
    scratches.removeDuplicates();
    for (const QString& name : scratches) {
        const QString path = folder + '/' + name;
        // Whoever still writes it holds the lock; one that was killed holds it no longer.
        const auto writer = os::LockFile::tryAcquire(writerLockOf(path), {});
        if (!writer)
            continue;
        const Scratch abandoned(path);
    }
}

Scratch::~Scratch() {
    if (isKept_)
        return;
    for (const QString& file : companionsOf(path_) + QStringList{path_}) {
        if (QFile::exists(file))
            QFile::remove(file);
    }
}

} // namespace merovia::database_files
