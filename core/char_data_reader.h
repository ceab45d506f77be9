#pragma once

#include "core/outcome.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane::core {

// 16-bit words read back from char or map data, or the one-line reason they cannot be.
using WordsRead = Outcome<std::vector<std::uint16_t>>;

// The values of the first C array declaration in the text: any declaration words before the
// name, any array name, comments and white space anywhere, values in hexadecimal (0x...) or
// decimal, a comma after the last value or not. A decimal with a leading zero is refused, since C
// reads it as octal; so is a value past 0xFFFF or one that is no number, naming its line.
[[nodiscard]] WordsRead ReadCArray(std::string_view text);

// The values of GNU assembler text, as tilvane-convert writes it: every ".hword" directive's
// values in order, the other directives (.section, .balign, .global) and labels passed over,
// comments and white space anywhere. Values as ReadCArray takes them; a line that is none of
// these is refused, naming its line.
[[nodiscard]] WordsRead ReadAssembler(std::string_view text);

// Char or map data written as text, C or assembler, told apart by the text itself: assembler
// has ".hword" directives and no C array's "{".
[[nodiscard]] WordsRead ReadCharText(std::string_view text);

// Little-endian 16-bit words, nothing else; an odd number of bytes is refused.
[[nodiscard]] WordsRead ReadLittleEndianWords(std::string_view bytes);

} // namespace tilvane::core
