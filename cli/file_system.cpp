#include "cli/file_system.h"

#include <cerrno>
#include <cstring>

// The calls made the same way on every system, from the system's own calls.

namespace tilvane::cli {

namespace {

// Where a name's file lies: its folder's real path and its last part. The folder must exist.
std::optional<std::string> RealLocation(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    const std::optional<std::string> real = RealPath(folder);
    if (!real) {
        return std::nullopt;
    }
    return *real + '/' + path.substr(slash + 1);
}

} // namespace

std::optional<std::string> FilePlace(const std::string& path) {
    if (const std::optional<FileIdentity> identity = IdentityOf(path)) {
        return "file " + std::to_string(identity->device) + ":" + std::to_string(identity->file);
    }
    const std::optional<std::string> location = RealLocation(LinkTarget(path));
    return location ? std::optional("name " + *location) : std::nullopt;
}

bool WriteAll(int descriptor, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const long long written = WriteSome(descriptor, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string SystemReason(int error) {
    return std::strerror(error);
}

} // namespace tilvane::cli
