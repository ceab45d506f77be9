/*
 * Writes the text of the --header file. HeaderLines gathers lines, each ended by the run's line
 * break. SizesHeaderText wraps them in an include guard that IncludeGuardOf makes from the output
 * path, with a define for each size and, for text syntaxes, extern declarations of the arrays in C
 * linkage. A char counts kTileEdge words and a map counts width times height. Byte counts, at two
 * bytes a word, are written only when the syntax is not text.
 */
#include "cli/sizes_header.h"

#include "core/array_name.h"
#include "core/tile_set.h"

#include <cctype>
#include <initializer_list>

namespace tilvane::cli {

namespace {

constexpr std::size_t kBytesAWord = 2;

// Lines that make up the header, each ended by the run's line break.
class HeaderLines {
  public:
    // The view is kept, not copied, so the line break's characters must outlive the HeaderLines.
    explicit HeaderLines(std::string_view lineBreak) : lineBreak_(lineBreak) {}

    void Add(std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces) {
            text_ += piece;
        }
        text_ += lineBreak_;
    }
    void Define(const std::string& name, std::string_view what, std::size_t value) {
        Add({"#define ", name, "_", what, " ", std::to_string(value)});
    }

    // Callable only on an rvalue: it moves the text out, and the object is not used afterwards.
    [[nodiscard]] std::string Take() && { return std::move(text_); }

  private:
    std::string_view lineBreak_;
    std::string text_;
};

void Declare(HeaderLines& lines, const std::string& words, const std::string& name,
             std::size_t length) {
    // An array of no words has no length C allows: it is declared without one.
    lines.Add({"extern ", words, " ", name, "[", length == 0 ? "" : std::to_string(length), "];"});
}

} // namespace

std::string IncludeGuardOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string guard;
    bool separated = false;
    for (const char byte : name) {
        const auto c = static_cast<unsigned char>(byte);
        // Only ASCII letters and digits are kept, so bytes of non-ASCII names count as separators
        // whatever the locale.
        if (c < 0x80 && std::isalnum(c) != 0) {
            // Separators before the first kept character add nothing, and trailing ones add
            // nothing either: "-a.h" gives A_H, not _A_H.
            if (separated && !guard.empty()) {
                guard += '_';
            }
            guard += static_cast<char>(std::toupper(c));
            separated = false;
        } else {
            separated = true;
        }
    }
    // A guard starts with a letter.
    if (guard.empty() || std::isdigit(static_cast<unsigned char>(guard.front())) != 0) {
        guard = "HEADER_" + guard;
    }
    return guard;
}

std::string SizesHeaderText(const HeaderContents& contents) {
    const bool words = !core::IsText(contents.syntax);
    const std::string guard = IncludeGuardOf(contents.path);
    HeaderLines lines(contents.lineBreak);
    lines.Add({"/* The sizes of the arrays tilvane-convert wrote with this header. */"});
    lines.Add({"#ifndef ", guard});
    lines.Add({"#define ", guard});
    lines.Add({});
    lines.Define(contents.charsName, "CHARS", contents.chars);
    const std::size_t charWords = contents.chars * core::kTileEdge;
    if (words) {
        lines.Define(contents.charsName, "BYTES", charWords * kBytesAWord);
    }
    for (const HeaderMap& map : contents.maps) {
        lines.Define(map.name, "WIDTH", map.width);
        lines.Define(map.name, "HEIGHT", map.height);
        lines.Define(map.name, "BASE", static_cast<std::size_t>(map.base));
        if (words) {
            lines.Define(map.name, "BYTES", map.width * map.height * kBytesAWord);
        }
    }
    if (!words) {
        // The extern declarations take --type's words with static removed.
        const std::string type = core::WordsWithoutStatic(contents.declarationWords);
        lines.Add({});
        lines.Add({"#include <stdint.h>"});
        lines.Add({});
        lines.Add({"#ifdef __cplusplus"});
        lines.Add({"extern \"C\" {"});
        lines.Add({"#endif"});
        lines.Add({});
        Declare(lines, type, contents.charsName, charWords);
        for (const HeaderMap& map : contents.maps) {
            Declare(lines, type, map.name, map.width * map.height);
        }
        lines.Add({});
        lines.Add({"#ifdef __cplusplus"});
        lines.Add({"}"});
        lines.Add({"#endif"});
    }
    lines.Add({});
    lines.Add({"#endif"});
    return std::move(lines).Take();
}

} // namespace tilvane::cli
