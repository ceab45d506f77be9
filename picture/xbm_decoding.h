#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tilvane::picture {

// Whether the bytes start like an XBM file: with a #define.
[[nodiscard]] bool IsXbm(const QByteArray& bytes);

// An XBM picture, read line by line as Qt's reader reads it: the #define lines of its width and
// height, then the bytes written as 0xHH, low bit leftmost, a set bit black; a picture whose
// bytes run out is white where they do not reach. As Format_ARGB32; a null image and the reason
// for a file that cannot be read.
[[nodiscard]] QImage ReadXbm(const QByteArray& bytes, QString* error);

} // namespace tilvane::picture
