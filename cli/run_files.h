#pragma once

#include "cli/convert_options.h"
#include "cli/run_output.h"
#include "core/outcome.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tilvane::cli {

// What a run reads and writes, as the command line names them, checked before anything is
// read: its inputs, and its outputs with the option that names each (empty where it writes
// none, or standard output).
struct RunFiles {
    std::vector<std::string> inputs;
    std::vector<std::pair<std::string_view, std::string>> outputs;
    bool rawWords = false; // --format bin's words are written
};

[[nodiscard]] RunFiles FilesOf(const ScreenOptions& options);
[[nodiscard]] RunFiles FilesOf(const ReverseOptions& options);

// Refused when the run may not write its files as named, judged before anything is read: an
// output over a file the run reads or over another output, a name --depfile's make rule cannot
// spell, raw words onto a terminal.
[[nodiscard]] core::Outcome<> JudgeFiles(const RunFiles& files);

// The make rule --depfile writes: every file written a target, every file read a prerequisite;
// none when --depfile is not given.
[[nodiscard]] std::optional<RunOutput> DepfileOutput(const RunFiles& files);

} // namespace tilvane::cli
