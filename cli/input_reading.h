#pragma once

#include "cli/file_system.h"
#include "core/outcome.h"
#include "picture/mapped_file.h"
#include "picture/picture_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace tilvane::cli {

// "-" names standard input.
[[nodiscard]] bool IsStandardInput(const std::string& path);

// An input or output as a one-line message names it: quoted, or "standard input".
[[nodiscard]] std::string Named(const std::string& path);

// What an input holds: a picture, checked by its first bytes, or char or map data.
enum class Content { Picture, CharData };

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

// An input's bytes: a file's mapped, so that only the parts a decoder touches are read from the
// disk; anything else's read whole.
struct Input {
    std::optional<picture::MappedFile> mapping;
    ReadBuffer read;
    std::string_view bytes;
    // A picture's format, judged by its first bytes and headers as they were read.
    const picture::PictureFormat* format = nullptr;
};

// Refused when what was read from the input cannot stand: its file was cut short by another
// program while it was read, and the pages it lost read as zeros.
[[nodiscard]] core::Outcome<> WholeWhileRead(const Input& input, const std::string& path);

// The whole of an input file, or of standard input (unless it was closed at start): a file's
// mapped, anything else's read whole. A picture's first bytes must start a picture with sane
// headers, and no input may pass the most its content takes; refused, with the one-line reason,
// otherwise.
[[nodiscard]] core::Outcome<> ReadInput(const std::string& path, Content content, bool inputClosed,
                                        Input& input);

} // namespace tilvane::cli
