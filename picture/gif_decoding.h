#pragma once

#include "picture/argb_image.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes start like a GIF file.
[[nodiscard]] bool IsGif(std::string_view bytes);

// Why a GIF's first bytes already refuse it: after the signature and the screen descriptor, and
// the global colour table where its flag is set, a GIF goes on with a picture (','), an extension
// ('!') or its end (';'), and any other byte ends the decoder's reading there. Nothing when the
// block is one of those, or the bytes end too soon to tell.
[[nodiscard]] std::string GifHeaderRefusal(std::string_view bytes);

// The top-left part of a GIF's first frame laid on its logical screen, at most `width` x `height`
// pixels, decoded by giflib and composed as Qt's reader composes it: the screen transparent where
// the frame has a transparent colour, else in the background colour, where the frame does not
// reach; the transparent colour's pixels transparent; a picture without one opaque throughout.
// Rows of a frame whose data breaks off keep what lay there. An empty image and the reason for a
// GIF that holds no picture or a screen past the bounds.
[[nodiscard]] ArgbImage ReadGifTopLeft(std::string_view bytes, int width, int height,
                                       std::string* error);

} // namespace tilvane::picture
