#pragma once

#include "core/compositing.h"

#include <optional>
#include <string_view>

namespace tilvane::picture {

// The colour an X colour name stands for, given in lower case without spaces ("darkslategray",
// "gray50"), as red, green and blue with alpha 0; none for a name X does not know.
[[nodiscard]] std::optional<core::Argb> X11Colour(std::string_view name);

} // namespace tilvane::picture
