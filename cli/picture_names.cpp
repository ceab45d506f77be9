/*
 * Turns a picture path into the stem that name patterns take, fills "%s" and "%%" in those
 * patterns, and makes a stem into an array name. HoldsStem and WithStem read "%%" the same way, so
 * "%%s" never counts as a stem.
 */
#include "cli/picture_names.h"

namespace tilvane::cli {

namespace {

#ifdef _WIN32
constexpr std::string_view kFolderSeparators = "/\\";
#else
constexpr std::string_view kFolderSeparators = "/";
#endif

bool IsIdentifierByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

std::string PictureStem(std::string_view picture) {
    if (picture == "-") {
        return "stdin";
    }
    // On Windows either separator ends the folder part: "a\b/c.png" gives "c".
    const std::size_t separator = picture.find_last_of(kFolderSeparators);
    std::string_view name =
        separator == std::string_view::npos ? picture : picture.substr(separator + 1);
    // Only the last dot goes: "map.tiles.png" gives "map.tiles", a name with no dot stays whole,
    // and ".png" gives an empty stem.
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

bool HoldsStem(std::string_view pattern) {
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] == '%') {
            if (pattern[i + 1] == 's') {
                return true;
            }
            // A "%%" is stepped over as a whole, so its second '%' never starts a "%s".
            i += pattern[i + 1] == '%' ? 1 : 0;
        }
    }
    return false;
}

std::string WithStem(std::string_view pattern, std::string_view stem) {
    std::string name;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next == 's') {
            name += stem;
            ++i;
        } else if (pattern[i] == '%' && next == '%') {
            name += '%';
            ++i;
        } else {
            name += pattern[i];
        }
    }
    return name;
}

std::string IdentifierOf(std::string_view stem) {
    // A digit-first stem such as "8x8" becomes "_8x8".
    std::string identifier = !stem.empty() && stem.front() >= '0' && stem.front() <= '9' ? "_" : "";
    for (const char c : stem) {
        identifier += IsIdentifierByte(c) ? c : '_';
    }
    return identifier;
}

} // namespace tilvane::cli
