#pragma once

#include <string>
#include <string_view>

namespace tilvane::core {

// Whether a name can stand as the array's name in the char map's declaration and compile as C
// and as C++: an identifier (ASCII letters, digits and _, not starting with a digit) that is
// neither a keyword of either language nor the element type's own name.
[[nodiscard]] bool IsUsableArrayName(std::string_view name);

// Whether words can stand before the array's name in its declaration ("static const uint16_t"):
// C identifiers or keywords, separated by single spaces, nothing before the first or after the
// last. Anything else (";", "=", "{", "*", a line break) would change what the text declares.
[[nodiscard]] bool AreUsableDeclarationWords(std::string_view words);

// Usable declaration words less the word static: the words of an extern declaration of the
// array, which another file sees.
[[nodiscard]] std::string WordsWithoutStatic(std::string_view words);

} // namespace tilvane::core
