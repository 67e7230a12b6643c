#pragma once

#include <QImage>

#include <optional>

namespace merovia {

/// Decodes a picture of any known format, judged by its content, and turns it upright. The answer is null for
/// what is no picture, is cut short or would be huge in memory.
QImage decodeImage(const QByteArray& bytes);

struct JpegOptions {
    /// When the EXIF orientation is applied to the pixels and its entry removed.
    enum class Upright { Always, WhenScaled };

    int maxDimension;
    int quality;
    Upright upright = Upright::Always;
};

struct JpegImage {
    QByteArray bytes;
    QSize size;
};

/// Makes a baseline JPEG without chroma subsampling whose longer side is at most `maxDimension`, scaled with
/// area averaging. It keeps the source's EXIF entries and colour profile. None where decodeImage fails.
std::optional<JpegImage> reduceToJpeg(const QByteArray& source, const JpegOptions& options);

} // namespace merovia
