#pragma once

#include <string_view>

namespace tilvane::core {

// The digits of base 16, as every value Tilvane writes and every byte its messages show them.
inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// What a base-16 digit in either case stands for, as every reader of hex text takes it; -1 for
// any other character.
[[nodiscard]] constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace tilvane::core
