#pragma once

#include "core/output_syntax.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane::cli {

// What --header tells of a run's arrays, so that a program can take their sizes from the header
// instead of counting them by hand.
struct HeaderMap {
    std::string name;
    std::size_t width = 0;  // entries a line
    std::size_t height = 0; // lines
    int base = 0;           // added to every char number
};

struct HeaderContents {
    std::string path; // the guard is made of its file name
    std::string_view lineBreak;
    core::Syntax syntax = core::Syntax::C;
    std::string declarationWords; // --type's words
    std::string charsName;
    std::size_t chars = 0;
    std::vector<HeaderMap> maps;
};

// The header: an include guard, defines of the sizes (NAME_CHARS; MAPNAME_WIDTH, _HEIGHT and
// _BASE; with bare words NAME_BYTES and MAPNAME_BYTES), and for text each array's extern
// declaration with its length in words, in C's linkage for C++ too.
[[nodiscard]] std::string SizesHeaderText(const HeaderContents& contents);

// The include guard made of a file's name: its letters and digits in capitals, every other run
// of bytes one _, as LEVEL1_CHARS_H for level1-chars.h.
[[nodiscard]] std::string IncludeGuardOf(std::string_view path);

} // namespace tilvane::cli
