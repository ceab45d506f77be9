#pragma once

#include "core/outcome.h"
#include "picture/argb_image.h"
#include "picture/picture_rows.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes start like an XPM file.
[[nodiscard]] bool IsXpm(std::string_view bytes);

// The top-left part of an XPM picture, at most `width` x `height` pixels, read as Qt's reader
// reads it: the strings of the C array one after the other, colours given as "None", as #RGB
// hex in 4 to 16 bits a channel or by their X names, unknown colours black, pixels whose code
// the colour table lacks in its first colour, a row cut short filled with it too. Codes are
// told apart by every byte. Every row must be there, though only the part the area shows is
// kept, and only the colours that part uses are read. Refused, with the reason, for a file
// that cannot be read.
[[nodiscard]] core::Outcome<ArgbImage> ReadXpmTopLeft(std::string_view bytes, int width,
                                                      int height);
// The same handed over a row at a time; where palette indices are wanted, for a picture of at
// most 256 colours each pixel's place in the colour table, its code's last entry there.
[[nodiscard]] core::Outcome<> ReadXpmRows(std::string_view bytes, int width, int height,
                                          PictureRows& rows);

} // namespace tilvane::picture
