#include "cli/convert_command.h"

#include "cli/file_system.h"
#include "cli/output_file.h"
#include "cli/reverse_command.h"
#include "core/char_map_writer.h"
#include "core/tile_map.h"
#include "picture/area_image.h"
#include "picture/picture_decoding.h"
#include "picture/picture_format.h"
#include "picture/png_encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace tilvane::cli {

namespace {

constexpr std::size_t kReadChunk = std::size_t{1} << 16;

void Complain(const std::string& message) {
    std::fprintf(stderr, "tilvane-convert: %s\n", message.c_str());
}

bool IsStandardInput(const std::string& path) {
    return path == "-";
}

std::string Named(const std::string& path) {
    return IsStandardInput(path) ? std::string("standard input") : Quoted(path);
}

std::string NoPictureReason(const std::string& path) {
    return "cannot decode " + Named(path) + ": it is no picture in a format Tilvane reads";
}

// What an input holds: a picture, checked by its first bytes, or char or map data.
enum class Content { Picture, CharData };

// Char data for the largest map there can be, 2048 x 2048 tiles written as C text, fits.
constexpr std::int64_t kLargestCharDataBytes = std::int64_t{64} << 20;

// Why data is refused by how it starts: no picture at all, or a picture whose headers already
// show it cannot be decoded. `whole` says the data ends there; otherwise more may be needed.
enum class Start { Undecided, Fine, Refused };
Start JudgeStart(std::string_view bytes, bool whole, const std::string& path, std::string* error) {
    if (bytes.size() < picture::kFormatSignatureBytes && !whole) {
        return Start::Undecided;
    }
    if (!bytes.empty() &&
        !picture::StartsLikeAPicture(bytes.substr(0, picture::kFormatSignatureBytes))) {
        *error = NoPictureReason(path);
        return Start::Refused;
    }
    if (bytes.size() < picture::kHeaderBytes && !whole) {
        return Start::Undecided;
    }
    if (const std::string refusal = picture::HeaderRefusal(bytes); !refusal.empty()) {
        *error = "cannot decode " + Named(path) + ": " + refusal;
        return Start::Refused;
    }
    return Start::Fine;
}

std::string TooLargeReason(const std::string& path, Content content) {
    if (content == Content::Picture) {
        return "cannot decode " + Named(path) + ": it is larger than " +
               std::to_string(picture::kLargestPictureBytes >> 20) +
               " MiB, more than any picture of up to 16384 x 16384 pixels takes";
    }
    return "cannot read " + Named(path) + ": it is larger than " +
           std::to_string(kLargestCharDataBytes >> 20) + " MiB, more than any char data takes";
}

std::int64_t MostBytes(Content content) {
    return content == Content::Picture ? picture::kLargestPictureBytes : kLargestCharDataBytes;
}

// Bytes read from a stream, in one block that grows in place where the allocator can: glibc
// moves a large block by remapping its pages, so the bytes are never held twice.
class ReadBuffer {
  public:
    ReadBuffer() = default;
    ~ReadBuffer() { std::free(data_); }
    ReadBuffer(const ReadBuffer&) = delete;
    ReadBuffer& operator=(const ReadBuffer&) = delete;

    // Room for at least `room` more bytes; false when there is no memory for them.
    bool MakeRoom(std::size_t room) {
        if (capacity_ - size_ >= room) {
            return true;
        }
        const std::size_t capacity = size_ + std::max(room, size_ / 4);
        void* grown = std::realloc(data_, capacity);
        if (grown == nullptr) {
            return false;
        }
        data_ = static_cast<char*>(grown);
        capacity_ = capacity;
        return true;
    }
    [[nodiscard]] char* End() { return data_ + size_; }
    [[nodiscard]] std::size_t Room() const { return capacity_ - size_; }
    void Added(std::size_t count) { size_ += count; }
    [[nodiscard]] std::string_view Bytes() const { return {data_, size_}; }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Reads an input's bytes from a pipe, a device or standard input: a picture's first bytes must
// start a picture with sane headers, and the whole no more than the largest picture takes, so
// endless or unrelated data is refused as soon as that shows, not after it has filled the
// memory.
bool ReadInputBytes(int descriptor, const std::string& path, Content content, ReadBuffer* bytes,
                    std::string* error) {
    Start start = content == Content::CharData ? Start::Fine : Start::Undecided;
    while (true) {
        if (!bytes->MakeRoom(kReadChunk)) {
            *error = "cannot read " + Named(path) + ": " + SystemReason(ENOMEM);
            return false;
        }
        const long long got = ReadSome(descriptor, bytes->End(), bytes->Room());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            *error = "cannot read " + Named(path) + ": " + SystemReason(errno);
            return false;
        }
        bytes->Added(static_cast<std::size_t>(got));
        if (start == Start::Undecided) {
            start = JudgeStart(bytes->Bytes(), got == 0, path, error);
            if (start == Start::Refused) {
                return false;
            }
        }
        if (got == 0) {
            return true;
        }
        if (static_cast<std::int64_t>(bytes->Bytes().size()) > MostBytes(content)) {
            *error = TooLargeReason(path, content);
            return false;
        }
    }
}

// An input's bytes: a file's mapped, so that only the parts a decoder touches are read from the
// disk; anything else's read whole.
struct Input {
    std::optional<MappedFile> mapping;
    ReadBuffer read;
    std::string_view bytes;
};

bool MapInputFile(int descriptor, const std::string& path, Content content, Input* input,
                  std::string* error) {
    const long long size = SizeOf(descriptor);
    if (size > MostBytes(content)) {
        *error = TooLargeReason(path, content);
        return false;
    }
    std::optional<MappedFile> mapped = MappedFile::Map(descriptor, size);
    if (!mapped) {
        const bool read = ReadInputBytes(descriptor, path, content, &input->read, error);
        input->bytes = input->read.Bytes();
        return read;
    }
    input->mapping.emplace(std::move(*mapped));
    input->bytes = input->mapping->Bytes();
    return content == Content::CharData ||
           JudgeStart(input->bytes, true, path, error) == Start::Fine;
}

// The whole of an input file, or of standard input.
bool ReadInput(const std::string& path, Content content, bool inputClosed, Input* input,
               std::string* error) {
    if (IsStandardInput(path)) {
        if (inputClosed) {
            *error = "cannot read standard input: it is closed";
            return false;
        }
        const bool read = ReadInputBytes(kStandardInput, path, content, &input->read, error);
        input->bytes = input->read.Bytes();
        return read;
    }
    const int descriptor = OpenToRead(path);
    if (descriptor < 0) {
        *error = "cannot read " + Named(path) + ": " + SystemReason(errno);
        return false;
    }
    bool read = false;
    if (KindOf(path) == FileKind::Ordinary) {
        read = MapInputFile(descriptor, path, content, input, error);
    } else {
        read = ReadInputBytes(descriptor, path, content, &input->read, error);
        input->bytes = input->read.Bytes();
    }
    static_cast<void>(CloseFile(descriptor));
    return read;
}

// An output over a file the run reads, or two outputs on one file, would destroy what the run
// reads or writes.
std::string OverlappingFiles(const ConvertOptions& options) {
    const auto same = [](const std::string& a, const std::string& b) {
        return !a.empty() && !b.empty() && !IsStandardInput(a) && !IsStandardInput(b) &&
               SameFile(a, b);
    };
    const struct {
        const char* what;
        std::string path;
    } outputs[] = {{"--output", options.output},
                   {"--preview", options.preview},
                   {"--map", options.reverse ? std::string() : options.map}};
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        if (same(outputs[i].path, options.picture) ||
            (options.reverse && same(outputs[i].path, options.map))) {
            return std::string(outputs[i].what) + " names a file the run reads, " +
                   Named(outputs[i].path) + ".";
        }
        for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
            if (same(outputs[i].path, outputs[j].path)) {
                return std::string(outputs[i].what) + " and " + outputs[j].what +
                       " name the same file, " + Named(outputs[i].path) + ".";
            }
        }
    }
    return {};
}

// Raw words would reach a terminal as control codes: standard output, or an output named
// /dev/tty, /dev/stdout and the like, that is a terminal.
std::string RawWordsOntoTerminal(const ConvertOptions& options) {
    if (options.syntax != core::Syntax::Words || options.reverse) {
        return {};
    }
    if (options.output.empty() && IsTerminal(kStandardOutput)) {
        return "--format bin writes raw words, not for a terminal: name a file with -o, or "
               "redirect standard output.";
    }
    for (const std::string& path : {options.output, options.map}) {
        if (!path.empty() && NamesATerminal(path)) {
            return "--format bin writes raw words, not for a terminal, which " + Quoted(path) +
                   " is: name a file.";
        }
    }
    return {};
}

} // namespace

// The one road: the selected tiles converted once, each kept once with --unique, then the chars
// written and, when asked for, the map that places them, in the syntax asked for.
Conversion Convert(std::string_view pictureBytes, const ConvertOptions& options) {
    const picture::DecodedPicture decoded = picture::DecodePicture(pictureBytes);
    if (decoded.picture.IsNull()) {
        return {.error = "cannot decode " + Named(options.picture) + ": " + decoded.error};
    }
    picture::ArgbImage area = picture::AreaImage(decoded.picture, options.background);
    picture::AreaImageSurface surface(area);
    const std::vector<core::Tile> tiles = core::ConvertTiles(options.selection, surface);
    const core::UniqueTiles unique =
        options.unique ? core::Deduplicate(tiles, options.flips) : core::EveryTile(tiles);
    const auto charCount = static_cast<int>(unique.chars.size());
    if (!options.map.empty() && options.base + charCount - 1 > core::kHighestCharNumber) {
        return {.error = "the map would need char numbers up to " +
                         std::to_string(options.base + charCount - 1) + ", past the " +
                         std::to_string(core::kHighestCharNumber) +
                         " its entries hold; nothing was written"};
    }
    const std::string_view lineBreak = options.lineFeeds ? core::kLineFeed : core::kLineBreak;
    Conversion conversion;
    conversion.text =
        core::WriteCharMap(unique.chars, {.arrayName = options.arrayName,
                                          .lineBreak = lineBreak,
                                          .comments = options.comments,
                                          .syntax = options.syntax,
                                          .declarationWords = options.declarationWords});
    if (!options.map.empty()) {
        conversion.map =
            core::WriteMap(core::MapEntries(unique.placements, options.base, options.palette),
                           options.selection.SelWidth,
                           {.arrayName = options.mapName,
                            .lineBreak = lineBreak,
                            .syntax = options.syntax,
                            .declarationWords = options.declarationWords});
    }
    if (!options.preview.empty()) {
        conversion.preview = picture::EncodedPng(area);
    }
    return conversion;
}

ClosedStreams HoldClosedStandardStreams() {
    const ClosedStreams closed{IsClosed(kStandardInput), IsClosed(kStandardOutput)};
    if (closed.input) {
        PointAtNullDevice(kStandardInput, false);
    }
    if (closed.output) {
        PointAtNullDevice(kStandardOutput, true);
    }
    return closed;
}

int RunConvert(const ConvertOptions& options, ClosedStreams closed) {
    if (const std::string overlap = OverlappingFiles(options); !overlap.empty()) {
        Complain(overlap + " Try 'tilvane-convert --help'.");
        return kExitUsage;
    }
    if (const std::string terminal = RawWordsOntoTerminal(options); !terminal.empty()) {
        Complain(terminal + " Try 'tilvane-convert --help'.");
        return kExitUsage;
    }
    Input picture;
    Input map;
    std::string error;
    const Content content = options.reverse ? Content::CharData : Content::Picture;
    if (!ReadInput(options.picture, content, closed.input, &picture, &error) ||
        (options.reverse && !options.map.empty() &&
         !ReadInput(options.map, Content::CharData, closed.input, &map, &error))) {
        Complain(error);
        return kExitFailure;
    }
    Conversion conversion =
        options.reverse ? DrawChars(picture.bytes, options.map.empty() ? nullptr : &map.bytes,
                                    options, Named(options.picture), Named(options.map))
                        : Convert(picture.bytes, options);
    if (!conversion.error.empty()) {
        Complain(conversion.error);
        return kExitFailure;
    }
    RunOutputs outputs(closed.output);
    if (options.output.empty()) {
        outputs.AddStandardOutput(std::move(conversion.text));
    } else {
        outputs.AddFile(options.output, std::move(conversion.text));
    }
    if (!options.preview.empty()) {
        outputs.AddFile(options.preview, std::move(conversion.preview));
    }
    // With --reverse the map is read, not written.
    if (!options.map.empty() && !options.reverse) {
        outputs.AddFile(options.map, std::move(conversion.map));
    }
    if (!outputs.WriteAll(&error)) {
        Complain(error);
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace tilvane::cli
