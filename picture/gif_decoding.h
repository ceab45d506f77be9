#pragma once

#include "core/outcome.h"
#include "picture/argb_image.h"
#include "picture/picture_rows.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes start like a GIF file.
[[nodiscard]] bool IsGif(std::string_view bytes);

// After the signature and the screen descriptor, and the global colour table where its flag is
// set, a GIF goes on with a picture (','), an extension ('!') or its end (';'); any other byte
// ends the decoder's reading there, and refuses it. Fine when the block is one of those, or the
// bytes end too soon to tell.
[[nodiscard]] core::Outcome<> JudgeGifHeader(std::string_view bytes);

// The top-left part of a GIF's first frame laid on its logical screen, at most `width` x `height`
// pixels, decoded by giflib and composed as Qt's reader composes it: the screen transparent where
// the frame has a transparent colour, else in the background colour, where the frame does not
// reach; the transparent colour's pixels transparent; a picture without one opaque throughout.
// Rows of a frame whose data breaks off keep what lay there. Refused, with the reason, for a
// GIF that holds no picture or a screen past the bounds.
[[nodiscard]] core::Outcome<ArgbImage> ReadGifTopLeft(std::string_view bytes, int width,
                                                      int height);

// The same part handed over a row at a time, decoded whole first; its rows' palette indices,
// where they are wanted, rather than their colours.
[[nodiscard]] core::Outcome<> ReadGifRows(std::string_view bytes, int width, int height,
                                          PictureRows& rows);

} // namespace tilvane::picture
