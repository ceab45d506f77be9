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

// The chars --chars-in gives, read first; refused when they cannot be read, or their count alone
// passes the numbers a map holds.
core::Outcome<std::vector<core::Tile>> ReadGivenChars(const ScreenOptions& options,
                                                      ClosedStreams closed) {
    if (options.charsIn.empty()) {
        return {};
    }
    Input chars;
    if (core::Outcome<> read = ReadInput(options.charsIn, Content::CharData, closed.input, chars);
        !read) {
        return core::Refusal{read.Reason()};
    }
    // Bare words tell their count by their size: judged before a word is read.
    if (!core::IsText(options.writing.syntax)) {
        if (core::Outcome<> numbered = CheckCharNumbers(options, CharsInWords(chars.bytes.size()));
            !numbered) {
            return core::Refusal{numbered.Reason()};
        }
    }
    core::Outcome<std::vector<core::Tile>> given =
        ReadCharTiles(chars.bytes, options.writing.syntax, Named(options.charsIn));
    if (core::Outcome<> whole = WholeWhileRead(chars, options.charsIn); !whole) {
        return core::Refusal{whole.Reason()};
    }
    if (!given) {
        return given;
    }
    // Every given char keeps its number, so their count alone may already pass the numbers a map
    // holds: judged before any picture is read.
    if (core::Outcome<> numbered = CheckCharNumbers(options, given->size()); !numbered) {
        return core::Refusal{numbered.Reason()};
    }
    return given;
}

// A conversion from pictures: the chars, the preview and with screen options the maps. Every
// picture is read before any is converted, so one that cannot be read fails the run first.
Conversion Produce(const ScreenOptions& options, ClosedStreams closed) {
    core::Outcome<std::vector<core::Tile>> given = ReadGivenChars(options, closed);
    if (!given) {
        return {.outputs = core::Refusal{given.Reason()}};
    }
    std::vector<Input> pictures(options.pictures.size());
    std::vector<JudgedPicture> judged;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Input& input = pictures[i];
        if (core::Outcome<> read =
                ReadInput(options.pictures[i].picture, Content::Picture, closed.input, pictures[i]);
            !read) {
            return {.outputs = core::Refusal{read.Reason()}};
        }
        judged.push_back({input.bytes, input.format,
                          input.mapping
                              ? std::function<void()>([&input] { input.mapping->ForgetPages(); })
                              : std::function<void()>()});
    }
    Conversion conversion = Convert(judged, *given, options);
    // Bytes a file lost while they were read are no picture, whatever they decoded to.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (core::Outcome<> whole = WholeWhileRead(pictures[i], options.pictures[i].picture);
            !whole) {
            conversion.outputs = core::Refusal{whole.Reason()};
        }
    }
    return conversion;
}

// The way back: the chars and the map read, drawn into a PNG.
Conversion Produce(const ReverseOptions& options, ClosedStreams closed) {
    Input chars;
    Input map;
    for (const auto& [input, path] :
         {std::pair{&chars, &options.chars}, std::pair{&map, &options.map}}) {
        if (path->empty()) {
            continue;
        }
        if (core::Outcome<> read = ReadInput(*path, Content::CharData, closed.input, *input);
            !read) {
            return {.outputs = core::Refusal{read.Reason()}};
        }
    }
    core::Outcome<std::string> png =
        DrawChars(chars.bytes, options.map.empty() ? nullptr : &map.bytes, options,
                  Named(options.chars), Named(options.map));
    for (const auto& [input, path] :
         {std::pair{&chars, &options.chars}, std::pair{&map, &options.map}}) {
        if (core::Outcome<> whole = WholeWhileRead(*input, *path); !whole) {
            return {.outputs = core::Refusal{whole.Reason()}};
        }
    }
    if (!png) {
        return {.outputs = core::Refusal{png.Reason()}};
    }
    Conversion conversion;
    conversion.outputs->push_back({kOutputOption, options.output, *std::move(png)});
    return conversion;
}

// Hands the run's outputs to `outputs`, by where each goes.
void AddOutputs(std::vector<RunOutput>& produced, RunOutputs& outputs) {
    for (RunOutput& output : produced) {
        if (output.option == kOutputOption && output.path.empty()) {
            outputs.AddStandardOutput(std::move(output.bytes));
        } else if (!output.path.empty() && output.spooled) {
            outputs.AddFile(output.path, std::move(output.spooled));
        } else if (!output.path.empty()) {
            outputs.AddFile(output.path, std::move(output.bytes));
        }
    }
}

// Checks the run's files, produces its outputs and writes them, or changes nothing.
template <typename Mode> int Run(const Mode& options, ClosedStreams closed) {
    const RunFiles files = FilesOf(options);
    if (const core::Outcome<> fit = JudgeFiles(files); !fit) {
        Complain(fit.Reason() + " Try 'tilvane-convert --help'.");
        return kExitUsage;
    }
    Conversion conversion = Produce(options, closed);
    for (const std::string& note : conversion.notes) {
        Complain(note);
    }
    for (const std::string& line : conversion.report) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    for (const std::string& line : conversion.diagnostics) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (!conversion.outputs) {
        Complain(conversion.outputs.Reason());
        return kExitFailure;
    }
    if (std::optional<RunOutput> depfile = DepfileOutput(files)) {
        conversion.outputs->push_back(std::move(*depfile));
    }
    RunOutputs outputs(closed.output);
    AddOutputs(*conversion.outputs, outputs);
    if (const core::Outcome<> written = outputs.WriteAll(); !written) {
        Complain(written.Reason());
        return kExitFailure;
    }
    if (conversion.summary) {
        Complain(*conversion.summary);
    }
    return kExitSuccess;
}

} // namespace

int RunConvert(const RunOptions& options, ClosedStreams closed) {
    return std::visit([closed](const auto& mode) { return Run(mode, closed); }, options);
}

} // namespace tilvane::cli
