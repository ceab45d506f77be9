#pragma once

#include "core/outcome.h"
#include "picture/argb_image.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes start like a WebP file: a RIFF container named WEBP.
[[nodiscard]] bool IsWebp(std::string_view bytes);

// The top-left part of a WebP picture, at most `width` x `height` pixels, with alpha as
// stored, read by libwebp as Qt's reader reads a still picture; libwebp decodes only
// that part. Of an animation, the first frame laid on its canvas, transparent elsewhere. Refused,
// with the reason, for data libwebp refuses, or a picture past the 128 MiB that Qt's reader
// allocates at most.
[[nodiscard]] core::Outcome<ArgbImage> ReadWebpTopLeft(std::string_view bytes, int width,
                                                       int height);

} // namespace tilvane::picture
