#pragma once

#include "cli/spooled_bytes.h"
#include "core/outcome.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane::cli {

// The options that name what a run writes.
inline constexpr std::string_view kOutputOption = "--output";
inline constexpr std::string_view kPreviewOption = "--preview";
inline constexpr std::string_view kMapOption = "--map";
inline constexpr std::string_view kDepfileOption = "--depfile";
inline constexpr std::string_view kHeaderOption = "--header";

// One thing a run writes: the option that names it, its file (empty for --output: standard
// output), and its bytes, held or spooled.
struct RunOutput {
    std::string_view option;
    std::string path;
    std::string bytes;
    std::unique_ptr<SpooledBytes> spooled{}; // when set, the bytes, and `bytes` is empty
};

// What a run produced: each of its outputs by name, or the one-line reason it could not; the
// notes it has for standard error either way; and before a failure's reason, the places that
// caused it, a line each as a build's log shows them (PICTURE:COLUMN:ROW: what).
struct Conversion {
    core::Outcome<std::vector<RunOutput>> outputs{};
    std::vector<std::string> notes{};
    std::vector<std::string> diagnostics{};
    // What --colour-report tells, a line each, before the rest.
    std::vector<std::string> report{};
    // What --summary tells once the outputs are written.
    std::optional<std::string> summary{};
};

} // namespace tilvane::cli
