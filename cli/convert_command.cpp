#include "cli/convert_command.h"

#include "cli/char_data.h"
#include "cli/input_reading.h"
#include "cli/output_file.h"
#include "cli/reverse_command.h"
#include "cli/run_files.h"
#include "cli/screen_conversion.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tilvane::cli {

namespace {

void Complain(const std::string& message) {
    std::fprintf(stderr, "tilvane-convert: %s\n", message.c_str());
}

// A conversion from pictures: the chars, the preview and with screen options the maps. Every
// picture is read before any is converted, so one that cannot be read fails the run first.
bool Produce(const ScreenOptions& options, ClosedStreams closed, Conversion* conversion,
             std::string* error) {
    std::vector<core::Tile> given;
    if (!options.charsIn.empty()) {
        Input chars;
        if (!ReadInput(options.charsIn, Content::CharData, closed.input, &chars, error)) {
            return false;
        }
        // Bare words tell their count by their size: judged before a word is read.
        if (!core::IsText(options.writing.syntax)) {
            if (std::string refusal = CharNumbersRefusal(options, CharsInWords(chars.bytes.size()));
                !refusal.empty()) {
                *error = std::move(refusal);
                return false;
            }
        }
        std::optional<std::vector<core::Tile>> read =
            ReadCharTiles(chars.bytes, options.writing.syntax, Named(options.charsIn), error);
        if (std::string cutShort = CutShortReason(chars, options.charsIn); !cutShort.empty()) {
            *error = std::move(cutShort);
            return false;
        }
        if (!read) {
            return false;
        }
        given = std::move(*read);
        // Every given char keeps its number, so their count alone may already pass the numbers
        // a map holds: judged before any picture is read.
        if (std::string refusal = CharNumbersRefusal(options, given.size()); !refusal.empty()) {
            *error = std::move(refusal);
            return false;
        }
    }
    std::vector<Input> pictures(options.pictures.size());
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!ReadInput(options.pictures[i].picture, Content::Picture, closed.input, &pictures[i],
                       error)) {
            return false;
        }
        bytes.push_back(pictures[i].bytes);
    }
    std::vector<std::function<void()>> forget;
    for (const Input& input : pictures) {
        forget.emplace_back(input.mapping
                                ? std::function<void()>([&input] { input.mapping->ForgetPages(); })
                                : std::function<void()>());
    }
    *conversion = Convert(bytes, given, options, forget);
    *error = conversion->error;
    // Bytes a file lost while they were read are no picture, whatever they decoded to.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (std::string cutShort = CutShortReason(pictures[i], options.pictures[i].picture);
            !cutShort.empty()) {
            *error = std::move(cutShort);
        }
    }
    return error->empty();
}

// The way back: the chars and the map read, drawn into a PNG.
bool Produce(const ReverseOptions& options, ClosedStreams closed, Conversion* conversion,
             std::string* error) {
    Input chars;
    Input map;
    if (!ReadInput(options.chars, Content::CharData, closed.input, &chars, error) ||
        (!options.map.empty() &&
         !ReadInput(options.map, Content::CharData, closed.input, &map, error))) {
        return false;
    }
    const DrawnChars drawn = DrawChars(chars.bytes, options.map.empty() ? nullptr : &map.bytes,
                                       options, Named(options.chars), Named(options.map));
    *error = drawn.error;
    for (const auto& [input, path] :
         {std::pair{&chars, &options.chars}, std::pair{&map, &options.map}}) {
        if (std::string cutShort = CutShortReason(*input, *path); !cutShort.empty()) {
            *error = std::move(cutShort);
        }
    }
    conversion->outputs.push_back({kOutputOption, options.output, drawn.png});
    return error->empty();
}

// Checks the run's files, produces its outputs and writes them, or changes nothing.
template <typename Mode> int Run(const Mode& options, ClosedStreams closed) {
    const RunFiles files = FilesOf(options);
    if (const std::string refusal = FilesRefusal(files); !refusal.empty()) {
        Complain(refusal + " Try 'tilvane-convert --help'.");
        return kExitUsage;
    }
    Conversion conversion;
    std::string error;
    const bool produced = Produce(options, closed, &conversion, &error);
    for (const std::string& note : conversion.notes) {
        Complain(note);
    }
    for (const std::string& line : conversion.report) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    for (const std::string& line : conversion.diagnostics) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (!produced) {
        Complain(error);
        return kExitFailure;
    }
    if (std::optional<RunOutput> depfile = DepfileOutput(files)) {
        conversion.outputs.push_back(std::move(*depfile));
    }
    RunOutputs outputs(closed.output);
    for (RunOutput& output : conversion.outputs) {
        if (output.option == kOutputOption && output.path.empty()) {
            outputs.AddStandardOutput(std::move(output.bytes));
        } else if (!output.path.empty() && output.spooled) {
            outputs.AddFile(output.path, std::move(output.spooled));
        } else if (!output.path.empty()) {
            outputs.AddFile(output.path, std::move(output.bytes));
        }
    }
    if (!outputs.WriteAll(&error)) {
        Complain(error);
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace

int RunConvert(const RunOptions& options, ClosedStreams closed) {
    return std::visit([closed](const auto& mode) { return Run(mode, closed); }, options);
}

} // namespace tilvane::cli
