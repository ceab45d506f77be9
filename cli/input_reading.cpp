#include "cli/input_reading.h"

#include "core/quoted_text.h"
#include "picture/picture_decoding.h"
#include "picture/picture_format.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace tilvane::cli {

namespace {

constexpr std::size_t kReadChunk = std::size_t{1} << 16;

// Char data for the largest map there can be, 2048 x 2048 tiles written as C text, fits.
constexpr std::int64_t kLargestCharDataBytes = std::int64_t{64} << 20;

// The format of a picture by how its data starts, or its refusal: no picture at all, or a
// picture whose headers already show it cannot be decoded. `whole` says the data ends there; none
// while more is needed to tell.
std::optional<core::Outcome<const picture::PictureFormat*>>
JudgeStart(std::string_view bytes, bool whole, const std::string& path) {
    if (bytes.size() < picture::kFormatSignatureBytes && !whole) {
        return std::nullopt;
    }
    const core::Outcome<const picture::PictureFormat*> format = picture::JudgeFormat(bytes);
    if (!format) {
        return core::Refusal{"cannot decode " + Named(path) + ": " + format.Reason()};
    }
    // Headers not all come yet may still refuse it.
    if (bytes.size() < picture::kHeaderBytes && !whole) {
        return std::nullopt;
    }
    return format;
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
core::Outcome<> ReadInputBytes(int descriptor, const std::string& path, Content content,
                               Input& input) {
    ReadBuffer& bytes = input.read;
    std::optional<core::Outcome<const picture::PictureFormat*>> start;
    if (content == Content::CharData) {
        start.emplace(nullptr);
    }
    while (true) {
        if (!bytes.MakeRoom(kReadChunk)) {
            return core::Refusal{"cannot read " + Named(path) + ": " + SystemReason(ENOMEM)};
        }
        const long long got = ReadSome(descriptor, bytes.End(), bytes.Room());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return core::Refusal{"cannot read " + Named(path) + ": " + SystemReason(errno)};
        }
        bytes.Added(static_cast<std::size_t>(got));
        if (!start) {
            start = JudgeStart(bytes.Bytes(), got == 0, path);
            if (start && !*start) {
                return core::Refusal{start->Reason()};
            }
            if (start) {
                input.format = **start;
            }
        }
        if (got == 0) {
            return {};
        }
        if (static_cast<std::int64_t>(bytes.Bytes().size()) > MostBytes(content)) {
            return core::Refusal{TooLargeReason(path, content)};
        }
    }
}

core::Outcome<> ReadWhole(int descriptor, const std::string& path, Content content, Input& input) {
    core::Outcome<> read = ReadInputBytes(descriptor, path, content, input);
    input.bytes = input.read.Bytes();
    return read;
}

core::Outcome<> MapInputFile(int descriptor, const std::string& path, Content content,
                             Input& input) {
    const long long size = SizeOf(descriptor);
    if (size > MostBytes(content)) {
        return core::Refusal{TooLargeReason(path, content)};
    }
    std::optional<picture::MappedFile> mapped = picture::MappedFile::Map(descriptor, size);
    if (!mapped) {
        return ReadWhole(descriptor, path, content, input);
    }
    input.mapping.emplace(std::move(*mapped));
    input.bytes = input.mapping->Bytes();
    if (content == Content::CharData) {
        return {};
    }
    const core::Outcome<const picture::PictureFormat*> format =
        *JudgeStart(input.bytes, true, path);
    if (core::Outcome<> whole = WholeWhileRead(input, path); !whole) {
        return whole;
    }
    if (!format) {
        return core::Refusal{format.Reason()};
    }
    input.format = *format;
    return {};
}

} // namespace

bool IsStandardInput(const std::string& path) {
    return path == "-";
}

core::Outcome<> WholeWhileRead(const Input& input, const std::string& path) {
    if (input.mapping && input.mapping->CutShort()) {
        return core::Refusal{"cannot read " + Named(path) +
                             ": the file was cut short while it was read"};
    }
    return {};
}

std::string Named(const std::string& path) {
    return IsStandardInput(path) ? std::string("standard input") : core::QuotedText(path);
}

core::Outcome<> ReadInput(const std::string& path, Content content, bool inputClosed,
                          Input& input) {
    if (IsStandardInput(path)) {
        if (inputClosed) {
            return core::Refusal{"cannot read standard input: it is closed"};
        }
        return ReadWhole(kStandardInput, path, content, input);
    }
    const int descriptor = OpenToRead(path);
    if (descriptor < 0) {
        return core::Refusal{"cannot read " + Named(path) + ": " + SystemReason(errno)};
    }
    core::Outcome<> read = KindOf(path) == FileKind::Ordinary
                               ? MapInputFile(descriptor, path, content, input)
                               : ReadWhole(descriptor, path, content, input);
    static_cast<void>(CloseFile(descriptor));
    return read;
}

} // namespace tilvane::cli
