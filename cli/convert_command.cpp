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
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace tilvane::cli {

namespace {

constexpr qsizetype kReadChunk = qsizetype{1} << 16;

void Complain(const QString& message) {
    std::fprintf(stderr, "tilvane-convert: %s\n", BytesOf(message).constData());
}

bool IsStandardInput(const QString& path) {
    return path == QLatin1String("-");
}

QString Named(const QString& path) {
    return IsStandardInput(path) ? QStringLiteral("standard input") : Quoted(BytesOf(path));
}

QString NoPictureReason(const QString& path) {
    return QStringLiteral("cannot decode %1: it is no picture in a format Tilvane reads")
        .arg(Named(path));
}

// What an input holds: a picture, checked by its first bytes, or char or map data.
enum class Content { Picture, CharData };

// Char data for the largest map there can be, 2048 x 2048 tiles written as C text, fits.
constexpr qsizetype kLargestCharDataBytes = qsizetype{64} << 20;

// Why data is refused by how it starts: no picture at all, or a picture whose headers already
// show it cannot be decoded. `whole` says the data ends there; otherwise more may be needed.
enum class Start { Undecided, Fine, Refused };
Start JudgeStart(QByteArrayView bytes, bool whole, const QString& path, QString* error) {
    const std::string_view view(bytes.data(), static_cast<std::size_t>(bytes.size()));
    if (view.size() < picture::kFormatSignatureBytes && !whole) {
        return Start::Undecided;
    }
    if (!bytes.isEmpty() &&
        !picture::StartsLikeAPicture(view.substr(0, picture::kFormatSignatureBytes))) {
        *error = NoPictureReason(path);
        return Start::Refused;
    }
    if (view.size() < picture::kHeaderBytes && !whole) {
        return Start::Undecided;
    }
    if (const std::string refusal = picture::HeaderRefusal(view); !refusal.empty()) {
        *error = QStringLiteral("cannot decode %1: %2")
                     .arg(Named(path), QString::fromStdString(refusal));
        return Start::Refused;
    }
    return Start::Fine;
}

QString TooLargeReason(const QString& path, Content content) {
    if (content == Content::Picture) {
        return QStringLiteral("cannot decode %1: it is larger than %2 MiB, more than any "
                              "picture of up to 16384 x 16384 pixels takes")
            .arg(Named(path))
            .arg(picture::kLargestPictureBytes >> 20);
    }
    return QStringLiteral("cannot read %1: it is larger than %2 MiB, more than any char data takes")
        .arg(Named(path))
        .arg(kLargestCharDataBytes >> 20);
}

qint64 MostBytes(Content content) {
    return content == Content::Picture ? picture::kLargestPictureBytes : kLargestCharDataBytes;
}

// Reads an input's bytes from a pipe, a device or standard input: a picture's first bytes must
// start a picture with sane headers, and the whole no more than the largest picture takes, so
// endless or unrelated data is refused as soon as that shows, not after it has filled the
// memory. The bytes are held once: the buffer grows in place.
bool ReadInputBytes(int descriptor, const QString& path, Content content, QByteArray* bytes,
                    QString* error) {
    Start start = content == Content::CharData ? Start::Fine : Start::Undecided;
    while (true) {
        if (bytes->capacity() - bytes->size() < kReadChunk) {
            bytes->reserve(bytes->size() + std::max(kReadChunk, bytes->size() / 4));
        }
        const qsizetype size = bytes->size();
        bytes->resize(bytes->capacity());
        const long long got = ReadSome(descriptor, bytes->data() + size,
                                       static_cast<std::size_t>(bytes->size() - size));
        bytes->resize(size + std::max(got, 0LL));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            *error = QStringLiteral("cannot read %1: %2").arg(Named(path), SystemReason(errno));
            return false;
        }
        if (start == Start::Undecided) {
            start = JudgeStart(*bytes, got == 0, path, error);
            if (start == Start::Refused) {
                return false;
            }
        }
        if (got == 0) {
            return true;
        }
        if (bytes->size() > MostBytes(content)) {
            *error = TooLargeReason(path, content);
            return false;
        }
    }
}

// An input's bytes: a file's mapped, so that only the parts a decoder touches are read from the
// disk; anything else's read whole.
struct Input {
    std::optional<MappedFile> mapping;
    QByteArray bytes;
};

bool MapInputFile(int descriptor, const QString& path, Content content, Input* input,
                  QString* error) {
    const long long size = SizeOf(descriptor);
    if (size > MostBytes(content)) {
        *error = TooLargeReason(path, content);
        return false;
    }
    std::optional<MappedFile> mapped = MappedFile::Map(descriptor, size);
    if (!mapped) {
        return ReadInputBytes(descriptor, path, content, &input->bytes, error);
    }
    input->mapping.emplace(std::move(*mapped));
    input->bytes = input->mapping->Bytes();
    return content == Content::CharData ||
           JudgeStart(input->bytes, true, path, error) == Start::Fine;
}

// The whole of an input file, or of standard input.
bool ReadInput(const QString& path, Content content, bool inputClosed, Input* input,
               QString* error) {
    if (IsStandardInput(path)) {
        if (inputClosed) {
            *error = QStringLiteral("cannot read standard input: it is closed");
            return false;
        }
        return ReadInputBytes(kStandardInput, path, content, &input->bytes, error);
    }
    const int descriptor = OpenToRead(BytesOf(path));
    if (descriptor < 0) {
        *error = QStringLiteral("cannot read %1: %2").arg(Named(path), SystemReason(errno));
        return false;
    }
    const bool read = KindOf(BytesOf(path)) == FileKind::Ordinary
                          ? MapInputFile(descriptor, path, content, input, error)
                          : ReadInputBytes(descriptor, path, content, &input->bytes, error);
    static_cast<void>(CloseFile(descriptor));
    return read;
}

// Keeps standard error quiet while it lives: the image libraries under Qt's readers print their
// own complaints about damaged files there, lines that are not the program's.
class QuietStandardError {
  public:
    QuietStandardError() : saved_(Duplicate(kStandardError)) {
        std::fflush(stderr);
        PointAtNullDevice(kStandardError, true);
    }
    ~QuietStandardError() { RestoreFrom(saved_, kStandardError); }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_;
};

// An output over a file the run reads, or two outputs on one file, would destroy what the run
// reads or writes.
QString OverlappingFiles(const ConvertOptions& options) {
    const auto same = [](const QString& a, const QString& b) {
        return !a.isEmpty() && !b.isEmpty() && !IsStandardInput(a) && !IsStandardInput(b) &&
               SameFile(BytesOf(a), BytesOf(b));
    };
    const struct {
        const char* what;
        QString path;
    } outputs[] = {{"--output", options.output},
                   {"--preview", options.preview},
                   {"--map", options.reverse ? QString() : options.map}};
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        if (same(outputs[i].path, options.picture) ||
            (options.reverse && same(outputs[i].path, options.map))) {
            return QStringLiteral("%1 names a file the run reads, %2.")
                .arg(QLatin1String(outputs[i].what), Named(outputs[i].path));
        }
        for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
            if (same(outputs[i].path, outputs[j].path)) {
                return QStringLiteral("%1 and %2 name the same file, %3.")
                    .arg(QLatin1String(outputs[i].what), QLatin1String(outputs[j].what),
                         Named(outputs[i].path));
            }
        }
    }
    return {};
}

// Raw words would reach a terminal as control codes: standard output, or an output named
// /dev/tty, /dev/stdout and the like, that is a terminal.
QString RawWordsOntoTerminal(const ConvertOptions& options) {
    if (!options.binary || options.reverse) {
        return {};
    }
    if (options.output.isEmpty() && IsTerminal(kStandardOutput)) {
        return QStringLiteral("--format bin writes raw words, not for a terminal: name a file "
                              "with -o, or redirect standard output.");
    }
    for (const QString& path : {options.output, options.map}) {
        if (!path.isEmpty() && NamesATerminal(BytesOf(path))) {
            return QStringLiteral("--format bin writes raw words, not for a terminal, which %1 is: "
                                  "name a file.")
                .arg(Quoted(BytesOf(path)));
        }
    }
    return {};
}

bool WritesScreen(const ConvertOptions& options) {
    return options.unique || !options.map.isEmpty() || options.binary;
}

QByteArray BytesOfText(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// The chars of the selected tiles, each once with --unique, and the map that places them.
Conversion ConvertScreen(picture::ArgbImage& area, const ConvertOptions& options) {
    picture::AreaImageSurface surface(area);
    const std::vector<core::Tile> tiles = core::ConvertTiles(options.selection, surface);
    const core::UniqueTiles unique =
        options.unique ? core::Deduplicate(tiles, options.flips) : core::EveryTile(tiles);
    Conversion conversion;
    const auto charCount = static_cast<int>(unique.chars.size());
    if (!options.map.isEmpty() && options.base + charCount - 1 > core::kHighestCharNumber) {
        conversion.error = QStringLiteral("the map would need char numbers up to %1, past the "
                                          "%2 its entries hold; nothing was written")
                               .arg(options.base + charCount - 1)
                               .arg(core::kHighestCharNumber);
        return conversion;
    }
    const std::string arrayName = BytesOf(options.arrayName).toStdString();
    const std::string mapName = BytesOf(options.mapName).toStdString();
    const std::string_view lineBreak = options.lineFeeds ? core::kLineFeed : core::kLineBreak;
    const std::vector<std::uint16_t> entries =
        core::MapEntries(unique.placements, options.base, options.palette);
    if (options.binary) {
        conversion.text = BytesOfText(core::LittleEndianWords(core::RowValues(unique.chars)));
        conversion.map = BytesOfText(core::LittleEndianWords(entries));
    } else {
        conversion.text = BytesOfText(core::WriteCharMap(
            unique.chars,
            {.arrayName = arrayName, .lineBreak = lineBreak, .comments = options.comments}));
        conversion.map = BytesOfText(core::WriteMapText(
            entries, options.selection.SelWidth, {.arrayName = mapName, .lineBreak = lineBreak}));
    }
    return conversion;
}

} // namespace

Conversion Convert(const QByteArray& pictureBytes, const ConvertOptions& options) {
    const picture::DecodedPicture decoded = [&pictureBytes] {
        const QuietStandardError quiet;
        return picture::DecodePicture(std::string_view(
            pictureBytes.constData(), static_cast<std::size_t>(pictureBytes.size())));
    }();
    if (decoded.picture.IsNull()) {
        return {.error = QStringLiteral("cannot decode %1: %2")
                             .arg(Named(options.picture), QString::fromStdString(decoded.error))};
    }
    picture::ArgbImage area = picture::AreaImage(decoded.picture, options.background.rgb());
    if (WritesScreen(options)) {
        Conversion screen = ConvertScreen(area, options);
        if (screen.error.isEmpty() && !options.preview.isEmpty()) {
            screen.preview = BytesOfText(picture::EncodedPng(area));
        }
        return screen;
    }
    picture::AreaImageSurface surface(area);
    const std::string arrayName = options.arrayName.toStdString();
    const std::string text =
        core::BuildCharMap(options.selection, surface,
                           {.arrayName = arrayName,
                            .lineBreak = options.lineFeeds ? core::kLineFeed : core::kLineBreak,
                            .comments = options.comments});
    return {.text = QByteArray::fromStdString(text),
            .preview =
                options.preview.isEmpty() ? QByteArray() : BytesOfText(picture::EncodedPng(area))};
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
    if (const QString overlap = OverlappingFiles(options); !overlap.isEmpty()) {
        Complain(overlap + QStringLiteral(" Try 'tilvane-convert --help'."));
        return kExitUsage;
    }
    if (const QString terminal = RawWordsOntoTerminal(options); !terminal.isEmpty()) {
        Complain(terminal + QStringLiteral(" Try 'tilvane-convert --help'."));
        return kExitUsage;
    }
    Input picture;
    Input map;
    QString error;
    const Content content = options.reverse ? Content::CharData : Content::Picture;
    if (!ReadInput(options.picture, content, closed.input, &picture, &error) ||
        (options.reverse && !options.map.isEmpty() &&
         !ReadInput(options.map, Content::CharData, closed.input, &map, &error))) {
        Complain(error);
        return kExitFailure;
    }
    const Conversion conversion =
        options.reverse ? DrawChars(picture.bytes, options.map.isEmpty() ? nullptr : &map.bytes,
                                    options, Named(options.picture), Named(options.map))
                        : Convert(picture.bytes, options);
    if (!conversion.error.isEmpty()) {
        Complain(conversion.error);
        return kExitFailure;
    }
    RunOutputs outputs(closed.output);
    if (options.output.isEmpty()) {
        outputs.AddStandardOutput(conversion.text);
    } else {
        outputs.AddFile(BytesOf(options.output), conversion.text);
    }
    if (!options.preview.isEmpty()) {
        outputs.AddFile(BytesOf(options.preview), conversion.preview);
    }
    // With --reverse the map is read, not written.
    if (!options.map.isEmpty() && !options.reverse) {
        outputs.AddFile(BytesOf(options.map), conversion.map);
    }
    if (!outputs.WriteAll(&error)) {
        Complain(error);
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace tilvane::cli
