#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane::core {

// 16-bit words read back from char or map data, or the one-line reason they cannot be.
struct WordsRead {
    std::vector<std::uint16_t> words;
    std::string error;
};

// The values of the first C array declaration in the text: any declaration words before the
// name, any array name, comments and white space anywhere, values in hexadecimal (0x...) or
// decimal, a comma after the last value or not. A decimal with a leading zero is refused, since C
// reads it as octal; so is a value past 0xFFFF or one that is no number, naming its line.
[[nodiscard]] WordsRead ReadCArray(std::string_view text);

// Little-endian 16-bit words, nothing else; an odd number of bytes is refused.
[[nodiscard]] WordsRead ReadLittleEndianWords(std::string_view bytes);

} // namespace tilvane::core
