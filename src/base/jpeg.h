#pragma once

#include <QImage>

#include <optional>

/// What the toolkit's JPEG codec does not offer: metadata, and full chroma at any quality.
namespace merovia::jpeg {

struct Metadata {
    QByteArray exif; ///< the content of the APP1 segment, from "Exif" on
    QByteArray iccProfile;
};

/// The metadata of a JPEG file; none when its header is damaged or its end is missing.
std::optional<Metadata> inspect(const QByteArray& file);

QByteArray withoutOrientation(const QByteArray& exif);

/// Baseline, without chroma subsampling. Throws FormatError for a picture that JPEG cannot hold.
QByteArray encode(const QImage& image, int quality, const Metadata& metadata);

} // namespace merovia::jpeg
