/*
 * Reads JPEG metadata and writes JPEG files with libjpeg, and edits EXIF data with libexif.
 * inspect collects the metadata, withoutOrientation strips one entry from it and encode writes it
 * back beside new pixels. The codec work of inspect and encode runs inside ErrorTrap::attempt,
 * which turns a fatal codec error into false. Codec objects and buffers live outside the attempt,
 * where scope guards release them on success and failure alike.
 */
#include "base/jpeg.h"

#include "base/errors.h"

#include <QScopeGuard>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>
#include <libexif/exif-data.h>

namespace merovia::jpeg {
namespace {

constexpr int exifMarker = JPEG_APP0 + 1;
constexpr int iccMarker = JPEG_APP0 + 2;
// A segment's two-byte length field reaches 65,535 and counts its own two bytes.
constexpr int maximumSegmentLength = 65'533;

/// The codec reports a failure by calling a function that must not return. This one jumps back into
/// `attempt`.
class ErrorTrap : public jpeg_error_mgr {
public:
    ErrorTrap() {
        // This fills in all the handlers, so the two replacements below have to come after it.
        jpeg_std_error(this);
        error_exit = [](j_common_ptr codec) {
            std::longjmp(static_cast<ErrorTrap*>(codec->err)->escape_, 1);
        };
        // The standard handler would print the codec's warnings to stderr.
        output_message = [](j_common_ptr) {};
    }

    /// False when the codec gave up. The jump runs no destructors, so `steps` must own nothing.
    bool attempt(const std::function<void()>& steps) {
        // setjmp returns 0 when called directly and 1 when error_exit jumps back here. The saved
        // place is valid only while attempt is running, so calls that can fail belong inside
        // `steps`.
        if (setjmp(escape_) != 0)
            return false;
        steps();
        return true;
    }

private:
    std::jmp_buf escape_;
};

const unsigned char* octetsOf(const QByteArray& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

// Copies the octets, so the result outlives the library's buffer.
QByteArray bytesOf(const unsigned char* octets, size_t count) {
    return {reinterpret_cast<const char*>(octets), static_cast<qsizetype>(count)};
}

QByteArray exifOf(const jpeg_decompress_struct& codec) {
    for (jpeg_saved_marker_ptr segment = codec.marker_list; segment; segment = segment->next) {
        const QByteArray content = bytesOf(segment->data, segment->data_length);
        // Other data, such as XMP, also travels in APP1 segments, so the marker number alone does
        // not identify EXIF. The list belongs to the codec and is gone once that is destroyed.
        if (segment->marker == exifMarker && content.startsWith("Exif"))
            return content;
    }
    return {};
}

/// A profile of a grey or CMYK source would misdescribe the pixels that are written.
bool describesRgb(const QByteArray& iccProfile) {
    // An ICC header names the colour space of its data in four characters at this offset.
    constexpr int colorSpaceOffset = 16;
    return iccProfile.size() > colorSpaceOffset &&
           QByteArrayView(iccProfile).sliced(colorSpaceOffset).startsWith("RGB ");
}

void configure(jpeg_compress_struct& codec, QSize size, int quality) {
    codec.image_width = size.width();
    codec.image_height = size.height();
    codec.input_components = 3;
    codec.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, which must be set before this call. They also set the
    // sampling factors, so changing those has to wait until after it.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    // The default for the first component is 2 by 2 against 1 by 1 for the colour components. With
    // 1 by 1 here all three have the same resolution.
    codec.comp_info[0].h_samp_factor = 1;
    codec.comp_info[0].v_samp_factor = 1;
}

// Must run after jpeg_start_compress and before the first line of pixels, the only place where
// libjpeg accepts markers. EXIF data too long for one segment is left out; a long profile is split
// over several by the library.
void writeMetadata(jpeg_compress_struct& codec, const Metadata& metadata) {
    if (!metadata.exif.isEmpty() && metadata.exif.size() <= maximumSegmentLength)
        jpeg_write_marker(&codec, exifMarker, octetsOf(metadata.exif), metadata.exif.size());
    if (describesRgb(metadata.iccProfile))
        jpeg_write_icc_profile(&codec, octetsOf(metadata.iccProfile), metadata.iccProfile.size());
}

} // namespace

std::optional<Metadata> inspect(const QByteArray& file) {
    ErrorTrap trap;
    // The other fields start as zero, so the guard can destroy the codec even if its creation
    // failed.
    jpeg_decompress_struct codec = {.err = &trap};
    JOCTET* profile = nullptr;
    unsigned int profileLength = 0;
    const auto release = qScopeGuard([&] {
        jpeg_destroy_decompress(&codec);
        std::free(profile);
    });

    const bool isReadable = trap.attempt([&] {
        jpeg_create_decompress(&codec);
        jpeg_mem_src(&codec, octetsOf(file), file.size());
        // Markers are kept only if this is requested before the header is read.
        jpeg_save_markers(&codec, exifMarker, maximumSegmentLength);
        jpeg_save_markers(&codec, iccMarker, maximumSegmentLength);
        jpeg_read_header(&codec, TRUE);
        jpeg_read_icc_profile(&codec, &profile, &profileLength);
    });
    if (!isReadable)
        return std::nullopt;

    // Decoders paint the rest of a truncated file grey and call that a success.
    const qsizetype scanStart = file.size() - static_cast<qsizetype>(codec.src->bytes_in_buffer);
    // Reading the header stops where the compressed picture begins, and the search starts there.
    // The end marker of a thumbnail inside the EXIF data therefore does not count as the file's
    // own.
    if (file.indexOf("\xFF\xD9", scanStart) < 0)
        return std::nullopt;
    return Metadata{.exif = exifOf(codec), .iccProfile = bytesOf(profile, profileLength)};
}

QByteArray withoutOrientation(const QByteArray& exif) {
    const std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(exif_data_new(), exif_data_unref);
    if (exif.isEmpty() || !data)
        return {};
    // Left on, these would add and drop entries.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_set_option(data.get(), EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
    exif_data_load_data(data.get(), octetsOf(exif), exif.size());

    ExifContent* entries = data->ifd[EXIF_IFD_0];
    ExifEntry* orientation = exif_content_get_entry(entries, EXIF_TAG_ORIENTATION);
    // Without an orientation entry the input goes back byte for byte, not rewritten by the
    // library.
    if (!orientation)
        return exif;
    // The content held the entry's reference, so `orientation` must not be used after this.
    exif_content_remove_entry(entries, orientation);

    unsigned char* saved = nullptr;
    unsigned int length = 0;
    const auto release = qScopeGuard([&] { std::free(saved); });
    // The library allocates the buffer and begins it with the "Exif" header, so the result can
    // serve as the content of an APP1 segment again.
    exif_data_save_data(data.get(), &saved, &length);
    return bytesOf(saved, length);
}

QByteArray encode(const QImage& image, int quality, const Metadata& metadata) {
    // Three bytes per pixel, as configure announces them. The conversion stays outside the attempt
    // because a jump would skip the image's destructor.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    ErrorTrap trap;
    jpeg_compress_struct codec = {.err = &trap};
    unsigned char* file = nullptr;
    unsigned long length = 0;
    const auto release = qScopeGuard([&] {
        jpeg_destroy_compress(&codec);
        std::free(file);
    });

    const bool isWritten = trap.attempt([&] {
        jpeg_create_compress(&codec);
        jpeg_mem_dest(&codec, &file, &length);
        configure(codec, rgb.size(), quality);
        jpeg_start_compress(&codec, TRUE);
        writeMetadata(codec, metadata);
        for (int y = 0; y < rgb.height(); ++y) {
            // libjpeg asks for a mutable pointer but only reads the line; constScanLine avoids a
            // detaching copy.
            auto* line = const_cast<JSAMPROW>(rgb.constScanLine(y));
            jpeg_write_scanlines(&codec, &line, 1);
        }
        // Only this call writes out the last bytes and sets the final `file` and `length`.
        jpeg_finish_compress(&codec);
    });
    if (!isWritten)
        throw FormatError("Görüntü JPEG olarak yazılamadı.");
    return bytesOf(file, length);
}

} // namespace merovia::jpeg
