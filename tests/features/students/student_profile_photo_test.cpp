/*
 * Feeds pictures of several shapes and formats to StudentProfilePhotoService and reduceToJpeg and
 * inspects the files and bytes that come out. The fixture paints red on one side and blue on the
 * other, so that a turn shows in the colours. Bytes go through file() to become a source on disk,
 * and identify() reads back JPEG details that a plain size or pixel check would miss. The refusal
 * and deletion tests look at what is left on disk.
 */
#include "base/files.h"
#include "base/images.h"
#include "base/jpeg.h"
#include "data/application_paths.h"
#include "features/students/services/student_profile_photo_service.h"
#include "support/processes.h"
#include "support/test.h"

#include <QColorSpace>
#include <QPainter>

namespace merovia::test {
namespace {

class ProfilePhotos : public SchoolTest {
protected:
    /// Red at the left, blue at the right.
    static QImage picture(QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
        return image;
    }

    /// As a phone that was held upright stores it: on its side, with the maker's name and a colour profile.
    static QByteArray phonePhoto(QSize size) {
        const QByteArray exif = "Exif" + QByteArray::fromHex("0000 4d4d002a00000008 0002 010f000200000004") +
                                "Tel" + QByteArray::fromHex("00 011200030000000100060000 00000000");
        return jpeg::encode(picture(size), 90, {exif, QColorSpace(QColorSpace::DisplayP3).iccProfile()});
    }

    // Every call overwrites the same source.jpg, so a returned path stands for the latest content
    // only. Store or measure one picture before making the next.
    QString file(const QByteArray& content) const {
        writeFileAtomically(path("source.jpg"), content);
        return path("source.jpg");
    }

    static QString identify(const QString& filePath, const QString& format) {
        return outputOf({"identify", "-quiet", "-format", format, filePath}).trimmed();
    }

    static QString folder() { return ApplicationPaths::photosFolder("profiles"); }
};

TEST_F(ProfilePhotos, TheLongerSideIsAtMost720WhateverTheFormat) {
    // With the clock held still, the count at the end also shows that five photos stored at one
    // moment get five different names.
    const FakeClock stopped;
    // The scale is 720 divided by the longer side: 2000x1500 shrinks by 0.36 to 720x540. For
    // 3000x1 the height would come to 0.24, so it has to be held at 1.
    const std::tuple<QSize, const char*, QSize> cases[] = {
        {{2000, 1500}, "JPEG", {720, 540}}, {{750, 1000}, "PNG", {540, 720}}, {{720, 720}, "BMP", {720, 720}},
        {{721, 100}, "PNG", {720, 100}},    {{3000, 1}, "PNG", {720, 1}},
    };
    for (const auto& [size, format, expected] : cases) {
        picture(size).save(path("source.jpg"), format);
        const auto photo = StudentProfilePhotoService::store(path("source.jpg"));
        // The files are counted after the loop, when each handle is already gone, so each photo is
        // kept first.
        photo->keep();
        EXPECT_EQ(QImage(photo->path(), "JPEG").size(), expected);
    }
    EXPECT_EQ(QDir(folder()).entryList({"student_*.jpg"}).size(), std::ssize(cases));
}

TEST_F(ProfilePhotos, APhonePhotoIsStoredUprightWithItsOtherMetadata) {
    const auto photo = StudentProfilePhotoService::store(file(phonePhoto({1200, 900})));

    // The 1200x900 picture is turned to 900x1200 and scaled by 0.6 to 540x720. The orientation
    // entry must go once the pixels are turned, or a viewer would turn them again. The brackets
    // make its empty value visible.
    EXPECT_EQ(identify(photo->path(),
                       "%wx%h %Q %[jpeg:sampling-factor] %[interlace] %[exif:Make] [%[exif:Orientation]]"),
              "540x720 82 1x1,1x1,1x1 None Tel []");
    const QImage stored(photo->path());
    // The quarter turn brings the red left side to the top and the blue one to the bottom. JPEG is
    // lossy, hence a threshold instead of an exact colour.
    EXPECT_GT(stored.pixelColor(270, 10).red(), 240);
    EXPECT_GT(stored.pixelColor(270, 710).blue(), 240);
    EXPECT_EQ(stored.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
}

TEST_F(ProfilePhotos, APictureThatIsTurnedOnlyWhenScaledOtherwiseKeepsItsOrientationEntry) {
    const JpegOptions options = {
        .maxDimension = 400, .quality = 75, .upright = JpegOptions::Upright::WhenScaled};
    const QString format = "%wx%h [%[exif:Orientation]]";
    // At 400x300 nothing exceeds the limit of 400, so the pixels and the entry both stay. The
    // 800x600 picture is scaled, and is therefore turned as well.
    EXPECT_EQ(identify(file(reduceToJpeg(phonePhoto({400, 300}), options)->bytes), format), "400x300 [6]");
    EXPECT_EQ(identify(file(reduceToJpeg(phonePhoto({800, 600}), options)->bytes), format), "300x400 []");
}

TEST_F(ProfilePhotos, TransparencyBecomesWhite) {
    QImage cutOut(20, 20, QImage::Format_ARGB32);
    cutOut.fill(Qt::transparent);
    cutOut.save(path("cut-out.png"));
    // JPEG has no alpha channel, and Qt::transparent is black underneath, so merely dropping the
    // alpha would give black here.
    EXPECT_EQ(QImage(StudentProfilePhotoService::store(path("cut-out.png"))->path()).pixelColor(5, 5),
              Qt::white);
}

TEST_F(ProfilePhotos, ARefusedFileLeavesNothingBehind) {
    const QByteArray sound = phonePhoto({800, 600});
    // One bit per pixel keeps 81 million pixels in a small file, so this one is refused for its
    // dimensions and not for the 12 MB limit.
    QImage huge(9000, 9000, QImage::Format_Mono);
    huge.fill(0);
    huge.save(path("huge.png"));
    const QString unreadable = "Fotoğraf dosyası okunamadı.";
    const std::pair<QByteArray, QString> cases[] = {
        {"Bu bir resim değil.", unreadable},
        {"", unreadable},
        {sound.left(sound.size() / 2), unreadable},
        {readFile(path("huge.png")), unreadable},
        {sound.leftJustified(12'582'913), "Fotoğraf en fazla 12 MB olabilir."},
    };
    for (const auto& [content, message] : cases) {
        const QString source = file(content);
        EXPECT_EQ(messageOf([&] { StudentProfilePhotoService::store(source); }), message);
    }
    EXPECT_EQ(messageOf([&] { StudentProfilePhotoService::store(path("yok.jpg")); }),
              "Seçilen fotoğraf bulunamadı.");
    // This must come before the accepted file below. That one is exactly 12 x 1024 x 1024 bytes,
    // one byte less than the refused one.
    EXPECT_TRUE(QDir(folder()).isEmpty());
    EXPECT_NO_THROW(StudentProfilePhotoService::store(file(sound.leftJustified(12'582'912))));
}

TEST_F(ProfilePhotos, OnlyFilesDirectlyInTheFolderAreEverDeleted) {
    ensureFolder(folder() + "/old");
    ApplicationPaths::photosFolder("calls");
    // What counts is where the path leads: "/old/../b.jpg" ends directly in the folder, while
    // "/../calls/e.jpg" leaves it although its text starts with the folder's path.
    const std::pair<const char*, bool> cases[] = {
        {"/a.jpg", true},     {"/old/../b.jpg", true},    {"/old/c.jpg", false},
        {"/../d.jpg", false}, {"/../calls/e.jpg", false},
    };
    for (const auto& [name, isDeleted] : cases) {
        writeFileAtomically(folder() + name, "jpeg");
        StudentProfilePhotoService::deleteIfManaged(folder() + name);
        EXPECT_EQ(QFile::exists(folder() + name), !isDeleted) << name;
    }
}

} // namespace
} // namespace merovia::test
