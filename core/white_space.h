#pragma once

#include <string_view>

namespace tilvane::core {

// White space as C reads it in the "C" locale, whatever locale the program runs in: a space, a
// tab, a line break, a vertical tab or a form feed. Char data, the text picture formats and the
// command line's help all split their words at it.
[[nodiscard]] constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text without the white space at either end.
[[nodiscard]] constexpr std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace tilvane::core
