#include "data/database/database_failure.h"

#include "data/application_paths.h"
#include "data/database/database.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <sqlite3.h>

namespace merovia {
namespace {

constexpr const char* unknownCause = "Veritabanı işlemi tamamlanamadı. Ayrıntılar hata kaydına yazıldı.";

/// Below this, a disk that failed a write is taken to be full.
constexpr qint64 nearlyFullBytes = 1024 * 1024;

/// In the write-ahead log SQLite first grows its shared-memory file, and a full disk fails that as a plain
/// input or output error.
bool isDatabaseDiskFull() {
    const QStorageInfo disk(QFileInfo(ApplicationPaths::databaseFile()).absolutePath());
    return disk.isValid() && disk.bytesAvailable() < nearlyFullBytes;
}

} // namespace

QString databaseFailureMessage(int extendedCode) {
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return "Kayıt başka bir pencerede silinmiş veya değiştirilmiş. Listeyi yenileyip tekrar deneyin.";
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return "Aynı bilgilerle bir kayıt zaten var. Listeyi yenileyip tekrar deneyin.";
    case SQLITE_ABORT_ROLLBACK:
        return "Veritabanı işlemi yarıda kaldı ve geri alındı. Tekrar deneyin.";
    default:
        break;
    }
    switch (extendedCode & 0xff) {
    case SQLITE_CONSTRAINT:
        return "Kayıt veritabanının kurallarına uymadığı için kaydedilemedi.";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "Veritabanına şu anda başka bir pencere veya program yazıyor. Biraz sonra tekrar deneyin.";
    case SQLITE_FULL:
        return "Diskte yer kalmadı. Yer açıp tekrar deneyin.";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return "Veritabanı dosyası salt okunur veya açılamıyor.";
    case SQLITE_IOERR:
        return "Veritabanı dosyası diskte okunamadı veya yazılamadı.";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "Veritabanı dosyası bozuk.";
    default:
        return unknownCause;
    }
}

QString databaseHeldMessage() {
    return "Veritabanı başka bir Merovia penceresinde veya başka bir programda açık. Diğer Merovia pencerelerini ve Şifre Terminalini kapatıp programı yeniden açın.";
}

QString startupFailureReason(const Failure& failure) {
    if (const std::optional<DatabaseError> error = failure.as<DatabaseError>()) {
        // A rule broken while the schema is upgraded is no row that another window changed.
        if (error->isConstraint())
            return unknownCause;
        if ((error->extendedCode() & 0xff) == SQLITE_IOERR && isDatabaseDiskFull())
            return databaseFailureMessage(SQLITE_FULL);
        // At the start nobody else should write; one that does holds the database until it is closed.
        if (error->isBusy())
            return databaseHeldMessage();
        return error->message();
    }
    // Our own failures (an unhealthy file, a restore that could not be applied) already say why in Turkish.
    return failure.is<Error>() ? failure.message() : unknownCause;
}

} // namespace merovia
