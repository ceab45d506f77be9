#include "cli/input_reading.h"

#include "core/quoted_text.h"
#include "picture/picture_format.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace tilvane::cli {

namespace {

constexpr std::size_t kReadChunk = std::size_t{1} << 16;

std::string NoPictureReason(const std::string& path) {
    return "cannot decode " + Named(path) + ": it is no picture in a format Tilvane reads";
}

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

bool MapInputFile(int descriptor, const std::string& path, Content content, Input* input,
                  std::string* error) {
    const long long size = SizeOf(descriptor);
    if (size > MostBytes(content)) {
        *error = TooLargeReason(path, content);
        return false;
    }
    std::optional<picture::MappedFile> mapped = picture::MappedFile::Map(descriptor, size);
    if (!mapped) {
        const bool read = ReadInputBytes(descriptor, path, content, &input->read, error);
        input->bytes = input->read.Bytes();
        return read;
    }
    input->mapping.emplace(std::move(*mapped));
    input->bytes = input->mapping->Bytes();
    if (content == Content::CharData) {
        return true;
    }
    const bool fine = JudgeStart(input->bytes, true, path, error) == Start::Fine;
    if (std::string cutShort = CutShortReason(*input, path); !cutShort.empty()) {
        *error = std::move(cutShort);
        return false;
    }
    return fine;
}

} // namespace

bool IsStandardInput(const std::string& path) {
    return path == "-";
}

std::string CutShortReason(const Input& input, const std::string& path) {
    if (!input.mapping || !input.mapping->CutShort()) {
        return {};
    }
    return "cannot read " + Named(path) + ": the file was cut short while it was read";
}

std::string Named(const std::string& path) {
    return IsStandardInput(path) ? std::string("standard input") : core::QuotedText(path);
}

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

} // namespace tilvane::cli
