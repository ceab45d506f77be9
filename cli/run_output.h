#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tilvane::cli {

// The options that name what a run writes.
inline constexpr std::string_view kOutputOption = "--output";
inline constexpr std::string_view kPreviewOption = "--preview";
inline constexpr std::string_view kMapOption = "--map";

// One thing a run writes: the option that names it, its file (empty for --output: standard
// output), and its bytes.
struct RunOutput {
    std::string_view option;
    std::string path;
    std::string bytes;
};

// What a run produced: each of its outputs by name, or the one-line reason it could not; and
// the notes it has for standard error either way.
struct Conversion {
    std::vector<RunOutput> outputs{};
    std::string error{};
    std::vector<std::string> notes{};
};

} // namespace tilvane::cli
