/*
 * Opens a picture file on POSIX systems in four steps. It checks the name with stat, opens it
 * without blocking, confirms that the descriptor names the same regular file at the same size,
 * then reads the first bytes and maps the file.
 */
#include "picture/picture_format.h"
#include "picture/picture_limits.h"
#include "platform/picture_file.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tilvane::platform {

std::optional<PictureFile> PictureFile::Open(const std::string& path) {
    struct stat named {};
    if (stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_size <= 0 ||
        named.st_size > picture::kLargestPictureBytes) {
        return std::nullopt;
    }
    // Not blocking, and checked again once open: the name may have been given to a pipe or a
    // device in between.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    struct stat opened {};
    const bool same = fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
                      opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
                      opened.st_size == named.st_size;
    const auto size = static_cast<std::size_t>(named.st_size);
    // A file shorter than the signature is read whole: a 3-byte file gives a 3-byte start.
    std::string start(std::min(size, picture::kFormatSignatureBytes), '\0');
    const bool read = same && pread(descriptor, start.data(), start.size(), 0) ==
                                  static_cast<ssize_t>(start.size());
    std::optional<picture::MappedFile> mapped =
        read ? picture::MappedFile::Map(descriptor, named.st_size) : std::nullopt;
    // Closed on every path past open, whether or not the mapping was made.
    close(descriptor);
    if (!mapped) {
        return std::nullopt;
    }
    return PictureFile(std::move(*mapped), std::move(start));
}

} // namespace tilvane::platform
