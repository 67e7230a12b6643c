/*
 * Checks the settings and the cleanup of call photos, and the path test that keeps deletion inside
 * a folder. The tests place files in the photo folder, some of them named by rows in the calls
 * table, and run the cleanup under limits stored in SystemSettings. They then compare what has to
 * agree afterwards: the files left, the status and path in the row, and the audit trail.
 */
#include "base/files.h"
#include "base/paths.h"
#include "core/photos/photo_cleanup_service.h"
#include "core/photos/photo_storage_settings.h"
#include "core/settings/system_settings.h"
#include "data/application_paths.h"
#include "support/school_data.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr qint64 megabyte = 1024 * 1024;

class PhotoStorage : public SchoolTest {
protected:
    static QDir folder() { return ApplicationPaths::photosFolder("calls"); }
    static QStringList files() { return folder().entryList(QDir::Files); }
    // Writes past the repository, so that a test can store malformed values and needs no signed-in
    // user.
    static void set(const QString& key, const QString& value) {
        SystemSettings::write(key, value, Clock::now());
    }

    // The default modification date is later than the dates in the file names used here, so a
    // wrong choice between the two would show. Resizing gives the file its size without writing
    // content. The path returned is normalised, ready to be stored in a call.
    static QString addPhoto(const QString& name, qint64 bytes = 10, QDate modified = QDate(2026, 6, 1)) {
        QFile file(folder().filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(bytes) &&
                    file.setFileTime(modified.startOfDay(), QFile::FileModificationTime));
        return normalizedPath(file.fileName());
    }

    // In SQL, joining text with NULL gives NULL, so an empty path is shown as a dash: a cleaned
    // photo reads "TEMIZLENDI -".
    static QString photoOf(Id callId) {
        return *database().text(
            "SELECT photo_status || ' ' || IFNULL(photo_path, '-') FROM calls WHERE id = ?", {callId});
    }

    PhotoStorageSettingsRepository repository;
    PhotoCleanupService cleanup;
};

TEST_F(PhotoStorage, BadStoredValuesFallBackFieldByField) {
    set("photo_max_count", "0");
    set("photo_max_storage_mb", "çok");
    set("photo_max_dimension", "99999999999");
    set("photo_delete_on_student_deactivate", "TRUE");
    // Zero is a real limit and is kept. "çok" is no number and 99999999999 is too large, and each
    // of them affects its own field alone.
    EXPECT_EQ(repository.load(), PhotoStorageSettings{.maxCount = 0});
}

TEST_F(PhotoStorage, SavingNeedsTheSystemRightAndIsAudited) {
    const PhotoStorageSettings settings = {200, 50, 7, 640, 30, true};
    set("photo_auto_cleanup", "false");
    signIn(AppRoles::deputyDirector);
    EXPECT_THROW(repository.save(settings), AuthorizationException);
    // The refused save must have left nothing behind.
    EXPECT_EQ(repository.load(), PhotoStorageSettings());

    signIn();
    repository.save(settings);
    EXPECT_EQ(repository.load(), settings);
    EXPECT_EQ(SystemSettings::read("photo_auto_cleanup"), "true");
    EXPECT_THAT(
        auditTrail(),
        ElementsAre("AYAR_GUNCELLENDI|FOTOGRAF|Adet=200; AlanMB=50; Boyut=640; Kalite=30; Otomatik=true; "
                    "Yontem=EN_ESKI_GUN_TOPLU_KALICI_SILME; PasifOgrenciTemizligi=true|mudur"));
}

TEST_F(PhotoStorage, AFullFolderLosesItsWholeOldestDayOnlyWhenRoomIsReserved) {
    set("photo_max_count", "3");
    const Id call =
        addCall(addStudent().id, {.photoPath = addPhoto("cagri_1_20260301_080000_ogrenci_101.jpg")});
    // This and the next photo are one second apart but fall on different days, and cleanup works
    // by whole days.
    addPhoto("cagri_2_20260301_235959.jpg");
    addPhoto("cagri_3_20260302_000000.jpg");
    // A date in the name does not make a text file a photo: it is neither counted nor deleted.
    addPhoto("notlar_20200101_000000.txt");
    signIn();

    // Three photos at a limit of three are not too many.
    EXPECT_EQ(cleanup.run().deletedCount, 0);
    // Three plus the reserved one exceed the limit. Deleting a single photo would be enough, but
    // the whole of 1 March goes.
    EXPECT_EQ(cleanup.run({.reservedPhotoCount = 1}).deletedCount, 2);
    EXPECT_THAT(files(), ElementsAre("cagri_3_20260302_000000.jpg", "notlar_20200101_000000.txt"));
    EXPECT_EQ(photoOf(call), "TEMIZLENDI -");
    // No call refers to this photo, yet its deletion is recorded too, under SYSTEM although a user
    // is signed in.
    EXPECT_THAT(auditTrail(), Contains("DOSYA_KALICI_SILINDI|FOTOGRAF|SINIR_ASILDI_ESKI_GUN_2026-03-01; "
                                       "Dosya=cagri_2_20260301_235959.jpg; CopKutusu=false|SYSTEM"));
    EXPECT_EQ(auditTrail().back(),
              "TEMIZLIK_TAMAMLANDI|FOTOGRAF|Silinen=2; Kalan=1; KalanBayt=10; AdetSiniri=3; "
              "AlanMB=5120; Yontem=EN_ESKI_GUN_TOPLU_KALICI_SILME|SYSTEM");
}

TEST_F(PhotoStorage, TheSizeLimitGoesByTheNameAndElseByTheFilesTime) {
    set("photo_max_storage_mb", "50");
    addPhoto("ESKI.JPG", 20 * megabyte, QDate(2025, 12, 30));
    // The digits in the name count even though there is no month 13: they sort after 20251231.
    // Going by the file's own time, 2020, would make this photo the first to go instead of the
    // last.
    addPhoto("cagri_20251301_120000.jpg", 20 * megabyte, QDate(2020, 1, 1));
    addPhoto("cagri_20251231_120000.jpg", 20 * megabyte);

    // 60 MB exceed the limit of 50. ESKI.JPG has no date in its name, so its file time of 30
    // December makes it the oldest.
    EXPECT_EQ(cleanup.run().remainingBytes, 40 * megabyte);
    // 40 MB and the 10 reserved reach the limit exactly, which is allowed; one byte more costs the
    // next photo.
    EXPECT_EQ(cleanup.run({.reservedBytes = 10 * megabyte}).deletedCount, 0);
    cleanup.run({.reservedBytes = 10 * megabyte + 1});
    EXPECT_THAT(files(), ElementsAre("cagri_20251301_120000.jpg"));
}

TEST_F(PhotoStorage, ADayThatCannotBeClearedEndsTheRun) {
    set("photo_max_count", "0");
    addCall(addStudent().id, {.photoPath = addPhoto("a_20260301_080000.jpg")});
    addPhoto("b_20260302_080000.jpg");
    // From here on no row of calls can be updated, so the photo of the oldest day cannot be
    // cleared properly.
    database().executeScript(
        "CREATE TRIGGER refuse BEFORE UPDATE ON calls BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The later photo belongs to no call and could be deleted, but the run stops at the first day
    // that fails.
    EXPECT_EQ(cleanup.run().deletedCount, 0);
    EXPECT_THAT(files(), Contains("b_20260302_080000.jpg"));

    // The trigger is still there, yet the next run empties the folder: one bad day must not block
    // cleanup for good.
    cleanup.run();
    EXPECT_THAT(files(), IsEmpty());
}

TEST_F(PhotoStorage, APupilsPhotosAreDeletedOnlyInsideTheFolder) {
    const Id pupil = addStudent().id;
    const Id call = addCall(pupil, {.photoPath = addPhoto("kendi.jpg")});
    addCall(addStudent().id, {.photoPath = addPhoto("baskasi.jpg")});
    // A stored path is not to be relied on: this one climbs out of the photo folder to the live
    // database, which must survive.
    addCall(pupil, {.photoPath = folder().filePath("../../database/merovia.db")});
    // A blank path is passed over without an entry; the audit trail below lists exactly two.
    addCall(pupil, {.photoPath = " "});

    EXPECT_EQ(cleanup.deleteForStudent(pupil), 1);
    EXPECT_THAT(files(), ElementsAre("baskasi.jpg"));
    EXPECT_TRUE(QFile::exists(ApplicationPaths::databaseFile()));
    EXPECT_EQ(photoOf(call), "OGRENCI_PASIF_TEMIZLENDI -");
    EXPECT_THAT(
        auditTrail(),
        UnorderedElementsAre(
            "DOSYA_KALICI_SILINDI|FOTOGRAF|OGRENCI_PASIF_1; Dosya=kendi.jpg; CopKutusu=false|SYSTEM",
            "FOTOGRAF_YOLU_REDDEDILDI|DUREVIRK|Ogrenci=1; Dosya=merovia.db; Neden=IZINLI_KLASOR_DISI|SYSTEM"));
}

// The form of the path decides how it is compared, not the system running the test: drive-letter
// paths ignore case and accept both slashes, while the others are case-sensitive. Steps upwards
// are resolved first, but "..a.jpg" is an ordinary name. "calls2" begins with the same letters as
// "calls" without being inside it.
TEST(Paths, InsideMeansTheFolderItselfOrBelowIt) {
    const struct {
        QString parent;
        QString candidate;
        bool isInside;
    } cases[] = {
        {"/okul/calls", "/okul/calls/", true},
        {"/okul/calls", "/okul/x/../calls/..a.jpg", true},
        {"/okul/calls", "/okul/calls2/a.jpg", false},
        {"/okul/calls", "/okul/Calls/a.jpg", false},
        {R"(C:\Okul\calls)", "c:/okul/CALLS/a.jpg", true},
        {R"(C:\Okul\calls)", R"(C:\Okul\calls\..\a.jpg)", false},
        {R"(C:\Okul\calls)", R"(D:\Okul\calls\a.jpg)", false},
    };
    for (const auto& [parent, candidate, isInside] : cases)
        EXPECT_EQ(isPathInside(parent, candidate), isInside) << candidate;
}

} // namespace
} // namespace merovia::test
