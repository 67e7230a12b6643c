/*
 * Turns picture bytes into pixels, or into a JPEG of limited size. Both public functions go
 * through decode, which judges the size before it reads pixels and lets jpeg::inspect refuse
 * damaged JPEG files. reduceToJpeg then scales, puts the result on white and encodes it with the
 * metadata that decode collected.
 */
#include "base/images.h"

#include "base/jpeg.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>

namespace merovia {
namespace {

/// A file of a few kilobytes can describe a picture of gigabytes.
constexpr qint64 maximumPixelCount = 64'000'000;

struct Picture {
    QImage pixels;
    jpeg::Metadata metadata;
    // Whether the reader was told to apply the orientation, also true when the file states none.
    // The EXIF entry must then go, or viewers would turn the picture a second time.
    bool isUpright;
};

bool exceeds(QSize size, int maxDimension) {
    return std::max(size.width(), size.height()) > maxDimension;
}

/// Turns the picture upright when its longer side is above `uprightAbove`.
std::optional<Picture> decode(const QByteArray& bytes, int uprightAbove) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The product is taken in 64 bits: 50,000 by 50,000 would overflow an int. An unreadable
    // header gives an invalid size, which counts as empty.
    if (size.isEmpty() || qint64{size.width()} * size.height() > maximumPixelCount)
        return std::nullopt;

    const bool isJpeg = reader.format() == "jpeg";
    const auto metadata = isJpeg ? jpeg::inspect(bytes) : jpeg::Metadata();
    if (!metadata)
        return std::nullopt;

    // A quarter turn swaps the sides but keeps the longer one, so the size before turning is
    // enough to decide. With a limit of 0 each picture is turned.
    reader.setAutoTransform(exceeds(size, uprightAbove));
    Picture picture = {reader.read(), *metadata, reader.autoTransform()};
    if (picture.pixels.isNull())
        return std::nullopt;
    // A JPEG's profile was already taken from the file by inspect; for other formats Qt's colour
    // space supplies it.
    if (!isJpeg && picture.pixels.colorSpace().isValid())
        picture.metadata.iccProfile = picture.pixels.colorSpace().iccProfile();
    return picture;
}

QImage scaledToFit(const QImage& image, int maxDimension) {
    if (!exceeds(image.size(), maxDimension))
        return image;
    const double factor = static_cast<double>(maxDimension) / std::max(image.width(), image.height());
    // 4000 by 3000 with a limit of 1000 becomes 1000 by 750. A strip of 5000 by 2 would round to a
    // height of 0, which expandedTo lifts to 1.
    const QSize size = (image.size() * factor).expandedTo({1, 1});
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

/// JPEG knows no transparency, and a cut-out portrait would otherwise stand on black.
QImage onWhite(const QImage& image) {
    if (!image.hasAlphaChannel())
        return image;
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(opaque.rect(), image);
    return opaque;
}

} // namespace

QImage decodeImage(const QByteArray& bytes) {
    const std::optional<Picture> picture = decode(bytes, 0);
    return picture ? picture->pixels : QImage();
}

std::optional<JpegImage> reduceToJpeg(const QByteArray& source, const JpegOptions& options) {
    const bool isAlwaysUpright = options.upright == JpegOptions::Upright::Always;
    std::optional<Picture> picture = decode(source, isAlwaysUpright ? 0 : options.maxDimension);
    if (!picture)
        return std::nullopt;
    if (picture->isUpright)
        picture->metadata.exif = jpeg::withoutOrientation(picture->metadata.exif);
    const QImage reduced = onWhite(scaledToFit(picture->pixels, options.maxDimension));
    return JpegImage{jpeg::encode(reduced, options.quality, picture->metadata), reduced.size()};
}

} // namespace merovia
