/*
 * Checks the names and words the char map's declaration is built from, so that it compiles as C
 * and as C++. IsUsableArrayName tests the identifier's shape, then rejects the element type's name
 * and any entry of the keyword table, searched linearly. AreUsableDeclarationWords tests every
 * space-separated word's shape. WordsWithoutStatic drops each "static" and joins the rest with
 * single spaces.
 */
#include "core/array_name.h"

#include "core/char_map_writer.h"

#include <algorithm>

namespace tilvane::core {

namespace {

// The keywords of C (to C23) and of C++ (to C++23), alternative operator spellings included.
constexpr std::string_view kKeywords[] = {
    "_Alignas",
    "_Alignof",
    "_Atomic",
    "_BitInt",
    "_Bool",
    "_Complex",
    "_Decimal128",
    "_Decimal32",
    "_Decimal64",
    "_Generic",
    "_Imaginary",
    "_Noreturn",
    "_Static_assert",
    "_Thread_local",
    "alignas",
    "alignof",
    "and",
    "and_eq",
    "asm",
    "auto",
    "bitand",
    "bitor",
    "bool",
    "break",
    "case",
    "catch",
    "char",
    "char16_t",
    "char32_t",
    "char8_t",
    "class",
    "co_await",
    "co_return",
    "co_yield",
    "compl",
    "concept",
    "const",
    "const_cast",
    "consteval",
    "constexpr",
    "constinit",
    "continue",
    "decltype",
    "default",
    "delete",
    "do",
    "double",
    "dynamic_cast",
    "else",
    "enum",
    "explicit",
    "export",
    "extern",
    "false",
    "float",
    "for",
    "friend",
    "goto",
    "if",
    "inline",
    "int",
    "long",
    "mutable",
    "namespace",
    "new",
    "noexcept",
    "not",
    "not_eq",
    "nullptr",
    "operator",
    "or",
    "or_eq",
    "private",
    "protected",
    "public",
    "register",
    "reinterpret_cast",
    "requires",
    "restrict",
    "return",
    "short",
    "signed",
    "sizeof",
    "static",
    "static_assert",
    "static_cast",
    "struct",
    "switch",
    "template",
    "this",
    "thread_local",
    "throw",
    "true",
    "try",
    "typedef",
    "typeid",
    "typename",
    "typeof",
    "typeof_unqual",
    "union",
    "unsigned",
    "using",
    "virtual",
    "void",
    "volatile",
    "wchar_t",
    "while",
    "xor",
    "xor_eq",

};

// Underscore counts as a letter, so "_map" passes; digits are allowed only after the first
// character.
bool IsIdentifier(std::string_view name) {
    const auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // An empty name fails before front() is read.
    return !name.empty() && letter(name.front()) &&
           std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || digit(c); });
}

} // namespace

bool IsUsableArrayName(std::string_view name) {
    return IsIdentifier(name) && name != kElementType &&
           std::find(std::begin(kKeywords), std::end(kKeywords), name) == std::end(kKeywords);
}

// "static const uint16_t" passes, and keywords pass as identifiers. Two spaces together, a leading
// or trailing space, or empty text yield an empty word, which fails.
bool AreUsableDeclarationWords(std::string_view words) {
    while (true) {
        const std::size_t space = words.find(' ');
        if (!IsIdentifier(words.substr(0, space))) {
            return false;
        }
        if (space == std::string_view::npos) {
            return true;
        }
        words.remove_prefix(space + 1);
    }
}

// "static const uint16_t" gives "const uint16_t"; "static" alone gives empty text.
std::string WordsWithoutStatic(std::string_view words) {
    std::string kept;
    while (!words.empty()) {
        const std::size_t space = words.find(' ');
        const std::string_view word = words.substr(0, space);
        if (word != "static") {
            if (!kept.empty()) {
                kept += ' ';
            }
            kept.append(word);
        }
        // With no space left the rest is removed whole, which ends the loop.
        words.remove_prefix(space == std::string_view::npos ? words.size() : space + 1);
    }
    return kept;
}

} // namespace tilvane::core
