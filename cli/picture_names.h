#pragma once

#include <string>
#include <string_view>

namespace tilvane::cli {

// A picture's stem, which "%s" stands for in the names of its map and map array: its file name
// after the last '/' (or '\' on Windows), cut at its last '.'; "stdin" for standard input ("-").
[[nodiscard]] std::string PictureStem(std::string_view picture);

// Whether a name pattern holds "%s".
[[nodiscard]] bool HoldsStem(std::string_view pattern);

// The pattern with every "%s" made `stem` and every "%%" a single '%'; any other '%' stays.
[[nodiscard]] std::string WithStem(std::string_view pattern, std::string_view stem);

// A stem as it stands in an array's name: every byte that is not an ASCII letter, digit or '_'
// made '_', and a '_' in front of one that starts with a digit.
[[nodiscard]] std::string IdentifierOf(std::string_view stem);

} // namespace tilvane::cli
