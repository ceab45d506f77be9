#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tilvane::picture {

// Whether the bytes start like a WebP file: a RIFF container named WEBP.
[[nodiscard]] bool IsWebp(const QByteArray& bytes);

// The top-left part of a WebP picture, at most `width` x `height` pixels, as Format_ARGB32 with
// alpha as stored, read by libwebp as Qt's reader reads a still picture; libwebp decodes only
// that part. Of an animation, the first frame laid on its canvas, transparent elsewhere. Gives a
// null image and the reason for data libwebp refuses, or a picture past the 128 MiB that Qt's
// reader allocates at most.
[[nodiscard]] QImage ReadWebpTopLeft(const QByteArray& bytes, int width, int height,
                                     QString* error);

} // namespace tilvane::picture
