#pragma once

#include "core/output_syntax.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tilvane::cli {

// Each output syntax with the word --format asks for it by and what --help says of it. Adding a
// syntax is one row here and its pieces in the core.
struct SyntaxName {
    std::string_view word;
    core::Syntax syntax;
    std::string_view help;
};

inline constexpr std::array<SyntaxName, 3> kSyntaxNames{{
    {"c", core::Syntax::C, "the C text (default)"},
    {"asm", core::Syntax::GnuAssembler,
     "the same values as GNU assembler text, .hword lines in a read-only section under a global "
     "label, for the assembler of any target"},
    {"bin", core::Syntax::Words,
     "the row values as little-endian 16-bit words, 16 bytes a tile, and the map likewise, 2 "
     "bytes an entry"},
}};

// The syntax a --format word asks for; none for a word of no syntax.
[[nodiscard]] std::optional<core::Syntax> SyntaxNamed(std::string_view word);

// The words one after the other: "c|asm|bin", or as a list, "c, asm or bin".
[[nodiscard]] std::string SyntaxWords(std::string_view separator, std::string_view last);

// --format's help: each word and what it writes.
[[nodiscard]] std::string SyntaxHelp();

} // namespace tilvane::cli
