/*
 * Keeps bytes in an unnamed temporary file. Create opens it, Append writes at its end and counts
 * the bytes, and CopyTo rewinds and streams that count out in one-megabyte pieces. The destructor
 * closes the file.
 */
#include "cli/spooled_bytes.h"

#include "cli/file_system.h"

#include <cerrno>
#include <vector>

namespace tilvane::cli {

core::Outcome<std::unique_ptr<SpooledBytes>> SpooledBytes::Create() {
    const int descriptor = CreateUnnamedTemporary();
    if (descriptor < 0) {
        return core::Refusal{"cannot make a temporary file for the preview: " +
                             SystemReason(errno)};
    }
    // The object is made with new, since the constructor is private.
    return std::unique_ptr<SpooledBytes>(new SpooledBytes(descriptor));
}

SpooledBytes::~SpooledBytes() {
    static_cast<void>(CloseFile(descriptor_));
}

bool SpooledBytes::Append(std::string_view bytes) {
    if (!WriteAll(descriptor_, bytes)) {
        return false;
    }
    size_ += static_cast<long long>(bytes.size());
    return true;
}

bool SpooledBytes::CopyTo(int descriptor) const {
    if (!SeekTo(descriptor_, 0)) {
        return false;
    }
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::vector<char> piece(kPiece);
    // The loop is bounded by size_, not by end of file, so it copies exactly what Append counted.
    for (long long left = size_; left > 0;) {
        const long long got = ReadSome(descriptor_, piece.data(), piece.size());
        if (got <= 0) {
            if (got == 0) {
                errno = EIO; // the spool is shorter than what was written to it
            }
            return false;
        }
        if (!WriteAll(descriptor, {piece.data(), static_cast<std::size_t>(got)})) {
            return false;
        }
        left -= got;
    }
    return true;
}

} // namespace tilvane::cli
