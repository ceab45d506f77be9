#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace tilvane::picture {

// Whether the bytes begin like a TIFF file, in either byte order.
[[nodiscard]] bool IsTiff(const QByteArray& bytes);

// What Tilvane makes of a TIFF before Qt's reader may: a picture it reads itself, the reason it
// refuses one, or neither, for a TIFF that Qt's reader decodes exactly and within the bounds.
struct TiffReading {
    bool taken = false;            // read here: `picture`, or none for damaged data
    std::optional<QImage> picture; // the top-left part, Format_ARGB32
    QString refusal;               // refused here, and why
};

// Reads or refuses the TIFFs that Qt's reader gets wrong or that cost past the bounds:
// - straight (unassociated) alpha, 8-bit RGBA: read here with the stored values as they are,
//   where Qt's reader premultiplies them;
// - samples in separate planes: read here by libtiff's own conversion, where Qt's reader leaves
//   pixels unwritten, a different picture each time;
// - RGB with fewer than three samples a pixel (Qt's reader leaves it partly unwritten), a strip
//   or tile of more than 128 MiB decoded, or a JPEG inside of more than 200 MiB of coefficients:
//   refused.
// At most `maxWidth` x `maxHeight` pixels are kept.
[[nodiscard]] TiffReading ReadTiffWhereQtCannot(const QByteArray& bytes, int maxWidth,
                                                int maxHeight);

} // namespace tilvane::picture
