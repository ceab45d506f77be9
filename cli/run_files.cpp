#include "cli/run_files.h"

#include "cli/depfile.h"
#include "cli/file_system.h"
#include "cli/input_reading.h"
#include "core/quoted_text.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tilvane::cli {

namespace {

// The names of --depfile's make rule: every file written a target, every file read a
// prerequisite, standard input and output left out, the rule's own file too.
struct DepfileNames {
    std::vector<std::string> targets;
    std::vector<std::string> prerequisites;
};

DepfileNames DepfileNamesOf(const RunFiles& files) {
    DepfileNames names;
    for (const auto& [what, path] : files.outputs) {
        if (what != kDepfileOption && !path.empty()) {
            names.targets.push_back(path);
        }
    }
    for (const std::string& input : files.inputs) {
        if (!input.empty() && !IsStandardInput(input)) {
            names.prerequisites.push_back(input);
        }
    }
    return names;
}

bool WritesDepfile(const RunFiles& files) {
    return std::ranges::any_of(files.outputs, [](const auto& output) {
        return output.first == kDepfileOption && !output.second.empty();
    });
}

// A make rule cannot spell every name: refused before anything is read.
core::Outcome<> UnspellableInDepfile(const RunFiles& files) {
    if (!WritesDepfile(files)) {
        return {};
    }
    const DepfileNames names = DepfileNamesOf(files);
    return JudgeDepfileNames(names.targets, names.prerequisites);
}

// An output over a file the run reads, or two outputs on one file, would destroy what the run
// reads or writes. Each name is looked up once, so a run of a thousand pictures costs a thousand
// look-ups, not a million.
core::Outcome<> OverlappingFiles(const RunFiles& files) {
    const auto placeOf = [](const std::string& path) -> std::optional<std::string> {
        if (path.empty() || IsStandardInput(path)) {
            return std::nullopt;
        }
        return FilePlace(path);
    };
    std::unordered_set<std::string> read;
    for (const std::string& input : files.inputs) {
        if (std::optional<std::string> place = placeOf(input)) {
            read.insert(std::move(*place));
        }
    }
    const auto& outputs = files.outputs;
    std::vector<std::optional<std::string>> places;
    std::unordered_map<std::string, std::vector<std::size_t>> outputsAt;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        places.push_back(placeOf(outputs[i].second));
        if (places.back()) {
            outputsAt[*places.back()].push_back(i);
        }
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!places[i]) {
            continue;
        }
        const auto& [what, path] = outputs[i];
        if (read.contains(*places[i])) {
            return core::Refusal{std::string(what) + " names a file the run reads, " + Named(path) +
                                 "."};
        }
        const std::vector<std::size_t>& same = outputsAt.at(*places[i]);
        if (const auto later = std::ranges::upper_bound(same, i); later != same.end()) {
            return core::Refusal{std::string(what) + " and " + std::string(outputs[*later].first) +
                                 " name the same file, " + Named(path) + "."};
        }
    }
    return {};
}

// Raw words would reach a terminal as control codes: standard output, or an output named
// /dev/tty, /dev/stdout and the like, that is a terminal.
core::Outcome<> RawWordsOntoTerminal(const RunFiles& files) {
    if (!files.rawWords) {
        return {};
    }
    for (const auto& [what, path] : files.outputs) {
        if (what == kOutputOption && path.empty() && IsTerminal(kStandardOutput)) {
            return core::Refusal{
                "--format bin writes raw words, not for a terminal: name a file with -o, or "
                "redirect standard output."};
        }
    }
    for (const auto& [what, path] : files.outputs) {
        if (what != kPreviewOption && what != kHeaderOption && !path.empty() &&
            NamesATerminal(path)) {
            return core::Refusal{"--format bin writes raw words, not for a terminal, which " +
                                 core::QuotedText(path) + " is: name a file."};
        }
    }
    return {};
}

} // namespace

RunFiles FilesOf(const ScreenOptions& options) {
    RunFiles files{{},
                   {{kOutputOption, options.writing.output},
                    {kPreviewOption, options.writing.preview},
                    {kDepfileOption, options.writing.depfile},
                    {kHeaderOption, options.writing.header}},
                   !core::IsText(options.writing.syntax)};
    for (const ScreenPicture& screen : options.pictures) {
        files.inputs.push_back(screen.picture);
        files.outputs.emplace_back(kMapOption, screen.map);
    }
    files.inputs.push_back(options.charsIn);
    return files;
}

RunFiles FilesOf(const ReverseOptions& options) {
    return {{options.chars, options.map},
            {{kOutputOption, options.output}, {kDepfileOption, options.depfile}}};
}

core::Outcome<> JudgeFiles(const RunFiles& files) {
    for (const auto check : {OverlappingFiles, UnspellableInDepfile, RawWordsOntoTerminal}) {
        if (core::Outcome<> fits = check(files); !fits) {
            return fits;
        }
    }
    return {};
}

std::optional<RunOutput> DepfileOutput(const RunFiles& files) {
    for (const auto& [what, path] : files.outputs) {
        if (what == kDepfileOption && !path.empty()) {
            const DepfileNames names = DepfileNamesOf(files);
            return RunOutput{kDepfileOption, path, DepfileText(names.targets, names.prerequisites)};
        }
    }
    return std::nullopt;
}

} // namespace tilvane::cli
