#include "cli/convert_command.h"

#include "cli/char_data.h"
#include "cli/file_system.h"
#include "cli/output_file.h"
#include "cli/reverse_command.h"
#include "core/char_map_writer.h"
#include "core/quoted_text.h"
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
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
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
    return IsStandardInput(path) ? std::string("standard input") : core::QuotedText(path);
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

// What a run reads and writes, as the command line names them: its inputs, and its outputs with
// the option that names each (empty where it writes none, or standard output).
struct RunFiles {
    std::vector<std::string> inputs;
    std::vector<std::pair<const char*, std::string>> outputs;
};

// The text first, then the preview, then the maps: the order of Conversion's outputs.
RunFiles FilesOf(const ScreenOptions& options) {
    RunFiles files{{},
                   {{"--output", options.writing.output}, {"--preview", options.writing.preview}}};
    for (const ScreenPicture& screen : options.pictures) {
        files.inputs.push_back(screen.picture);
        files.outputs.emplace_back("--map", screen.map);
    }
    files.inputs.push_back(options.charsIn);
    return files;
}

// One picture's chars: a whole-screens run of that picture with every tile and no map.
ScreenOptions EveryTileOf(const CharsOptions& options) {
    ScreenOptions screen;
    screen.pictures = {{options.picture, {}, {}}};
    screen.writing = options.writing;
    return screen;
}

RunFiles FilesOf(const CharsOptions& options) {
    return FilesOf(EveryTileOf(options));
}

RunFiles FilesOf(const ReverseOptions& options) {
    return {{options.chars, options.map}, {{"--output", options.output}}};
}

// An output over a file the run reads, or two outputs on one file, would destroy what the run
// reads or writes. Each name is looked up once, so a run of a thousand pictures costs a thousand
// look-ups, not a million.
std::string OverlappingFiles(const RunFiles& files) {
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
            return std::string(what) + " names a file the run reads, " + Named(path) + ".";
        }
        const std::vector<std::size_t>& same = outputsAt.at(*places[i]);
        if (const auto later = std::ranges::upper_bound(same, i); later != same.end()) {
            return std::string(what) + " and " + outputs[*later].first + " name the same file, " +
                   Named(path) + ".";
        }
    }
    return {};
}

// Raw words would reach a terminal as control codes: standard output, or an output named
// /dev/tty, /dev/stdout and the like, that is a terminal.
std::string RawWordsOntoTerminal(core::Syntax syntax, const RunFiles& files) {
    if (syntax != core::Syntax::Words) {
        return {};
    }
    for (const auto& [what, path] : files.outputs) {
        if (std::string_view(what) == "--output" && path.empty() && IsTerminal(kStandardOutput)) {
            return "--format bin writes raw words, not for a terminal: name a file with -o, or "
                   "redirect standard output.";
        }
    }
    for (const auto& [what, path] : files.outputs) {
        if (std::string_view(what) != "--preview" && !path.empty() && NamesATerminal(path)) {
            return "--format bin writes raw words, not for a terminal, which " +
                   core::QuotedText(path) + " is: name a file.";
        }
    }
    return {};
}

// How a conversion from pictures writes, whichever of the two modes it is.
const WritingOptions& WritingOf(const CharsOptions& options) {
    return options.writing;
}

const WritingOptions& WritingOf(const ScreenOptions& options) {
    return options.writing;
}

bool WritesMaps(const ScreenOptions& options) {
    return std::ranges::any_of(options.pictures,
                               [](const ScreenPicture& screen) { return !screen.map.empty(); });
}

// The end of the reason for a char set whose numbers pass what a map entry holds.
std::string PastTheHighest(std::size_t highest) {
    return "up to " + std::to_string(highest) + ", past the " +
           std::to_string(core::kHighestCharNumber) + " its entries hold; nothing was written";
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
        std::optional<std::vector<core::Tile>> read =
            ReadCharTiles(chars.bytes, options.writing.syntax, Named(options.charsIn), error);
        if (!read) {
            return false;
        }
        given = std::move(*read);
        // Every given char keeps its number, so their count alone may already pass the numbers
        // a map holds: judged before any picture is read.
        if (WritesMaps(options) &&
            options.base + given.size() - 1 > std::size_t{core::kHighestCharNumber}) {
            *error = "the map would need char numbers " +
                     PastTheHighest(options.base + given.size() - 1);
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
    *conversion = Convert(bytes, given, options);
    *error = conversion->error;
    return error->empty();
}

bool Produce(const CharsOptions& options, ClosedStreams closed, Conversion* conversion,
             std::string* error) {
    return Produce(EveryTileOf(options), closed, conversion, error);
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
    *conversion = DrawChars(chars.bytes, options.map.empty() ? nullptr : &map.bytes, options,
                            Named(options.chars), Named(options.map));
    *error = conversion->error;
    return error->empty();
}

// Checks the run's files, produces its outputs and writes them, or changes nothing.
template <typename Mode> int Run(const Mode& options, ClosedStreams closed) {
    const RunFiles files = FilesOf(options);
    std::string refusal = OverlappingFiles(files);
    if constexpr (!std::is_same_v<Mode, ReverseOptions>) {
        if (refusal.empty()) {
            refusal = RawWordsOntoTerminal(WritingOf(options).syntax, files);
        }
    }
    if (!refusal.empty()) {
        Complain(refusal + " Try 'tilvane-convert --help'.");
        return kExitUsage;
    }
    Conversion conversion;
    std::string error;
    if (!Produce(options, closed, &conversion, &error)) {
        Complain(error);
        return kExitFailure;
    }
    RunOutputs outputs(closed.output);
    for (std::size_t i = 0; i < files.outputs.size(); ++i) {
        const std::string& path = files.outputs[i].second;
        std::string& bytes = i == 0   ? conversion.text
                             : i == 1 ? conversion.preview
                                      : conversion.maps[i - 2];
        if (i == 0 && path.empty()) {
            outputs.AddStandardOutput(std::move(bytes));
        } else if (!path.empty()) {
            outputs.AddFile(path, std::move(bytes));
        }
    }
    if (!outputs.WriteAll(&error)) {
        Complain(error);
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace

namespace {

// Where the first tile that matches no given char lies: its picture, and its column and row on
// the grid, counted as --tiles counts them.
std::string NewCharReason(const core::UniqueTiles& unique, std::size_t givenCount,
                          std::size_t tilesAPicture, const ScreenOptions& options) {
    const auto first = std::ranges::find_if(unique.placements, [givenCount](const auto& placement) {
        return static_cast<std::size_t>(placement.charIndex) >= givenCount;
    });
    const auto tile = static_cast<std::size_t>(first - unique.placements.begin());
    const core::TileSelection& selection = options.writing.selection;
    const auto inPicture = static_cast<int>(tile % tilesAPicture);
    return Named(options.pictures[tile / tilesAPicture].picture) + ": the tile at column " +
           std::to_string(selection.SelX + inPicture % selection.SelWidth) + ", row " +
           std::to_string(selection.SelY + inPicture / selection.SelWidth) +
           " matches no char of " + Named(options.charsIn) + "; nothing was written";
}

} // namespace

// The one road: the selected tiles of every picture converted once, each kept once over all
// the pictures with --unique, then the chars written and, for each picture with a map, the map
// that places its tiles, in the syntax asked for.
Conversion Convert(const std::vector<std::string_view>& pictureBytes,
                   const std::vector<core::Tile>& given, const ScreenOptions& options) {
    const WritingOptions& writing = options.writing;
    std::vector<core::Tile> tiles;
    std::optional<picture::ArgbImage> firstArea;
    for (std::size_t i = 0; i < pictureBytes.size(); ++i) {
        const picture::DecodedPicture decoded = picture::DecodePicture(pictureBytes[i]);
        if (decoded.picture.IsNull()) {
            return {.error = "cannot decode " + Named(options.pictures[i].picture) + ": " +
                             decoded.error};
        }
        picture::ArgbImage area = picture::AreaImage(decoded.picture, writing.background);
        picture::AreaImageSurface surface(area);
        const std::vector<core::Tile> pictureTiles = core::ConvertTiles(writing.selection, surface);
        tiles.insert(tiles.end(), pictureTiles.begin(), pictureTiles.end());
        if (!firstArea) {
            firstArea = std::move(area);
        }
    }
    const core::UniqueTiles unique =
        options.unique ? core::Deduplicate(given, tiles, options.flips) : core::EveryTile(tiles);
    // Each picture's tiles are its share of the placements, in picture order.
    const auto tilesAPicture = static_cast<std::size_t>(writing.selection.TileCount());
    if (options.noNewChars && unique.chars.size() > given.size()) {
        return {.error = NewCharReason(unique, given.size(), tilesAPicture, options)};
    }
    const std::size_t highest = options.base + unique.chars.size() - 1;
    if (WritesMaps(options) && highest > std::size_t{core::kHighestCharNumber}) {
        return {.error = "the map would need char numbers " + PastTheHighest(highest)};
    }
    const std::string_view lineBreak = writing.lineFeeds ? core::kLineFeed : core::kLineBreak;
    Conversion conversion;
    conversion.text =
        core::WriteCharMap(unique.chars, {.arrayName = writing.arrayName,
                                          .lineBreak = lineBreak,
                                          .comments = writing.comments,
                                          .syntax = writing.syntax,
                                          .declarationWords = writing.declarationWords});
    for (std::size_t i = 0; i < options.pictures.size(); ++i) {
        const ScreenPicture& screen = options.pictures[i];
        if (screen.map.empty()) {
            conversion.maps.emplace_back();
            continue;
        }
        const auto first =
            unique.placements.begin() + static_cast<std::ptrdiff_t>(i * tilesAPicture);
        const std::vector<core::Placement> placements(
            first, first + static_cast<std::ptrdiff_t>(tilesAPicture));
        conversion.maps.push_back(core::WriteMap(
            core::MapEntries(placements, options.base, options.palette), writing.selection.SelWidth,
            {.arrayName = screen.mapName,
             .lineBreak = lineBreak,
             .syntax = writing.syntax,
             .declarationWords = writing.declarationWords}));
    }
    if (!writing.preview.empty() && firstArea) {
        conversion.preview = picture::EncodedPng(*firstArea);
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

int RunConvert(const RunOptions& options, ClosedStreams closed) {
    return std::visit([closed](const auto& mode) { return Run(mode, closed); }, options);
}

} // namespace tilvane::cli
