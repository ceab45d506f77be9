#pragma once

#include <string_view>

namespace tilvane::core {

// The digits of base 16, as every value Tilvane writes and every byte its messages show them.
inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

} // namespace tilvane::core
