#include "cli/file_system.h"
#include "cli/temporary_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tilvane::cli {

namespace {

// The permissions a new file gets: 0666 less the umask, as for a file the shell creates.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The ending that makes a temporary name unique; mkstemp fills in the Xs.
constexpr char kTemporaryEnding[] = ".tilvane-XXXXXX";

// The longest name a folder takes for one of its files.
std::size_t LongestNameIn(const std::string& folder) {
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    return static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// `path` with the temporary ending, its last part cut short where the folder would not take
// the whole: mkstemp's own ending keeps the name unique all the same.
std::string TemporaryPattern(const std::string& path) {
    const std::size_t nameStart = path.rfind('/') + 1; // 0 without a slash
    const std::size_t longest = LongestNameIn(FolderOf(path));
    const std::size_t ending = std::strlen(kTemporaryEnding);
    const std::size_t room = longest > ending ? longest - ending : 1;
    return path.substr(0, nameStart) + path.substr(nameStart, room) + kTemporaryEnding;
}

// The owner and permissions of the file a temporary file will replace, given to it. False
// with errno set when the owner cannot be given (EPERM, for a file owned by someone else).
bool TakeOverOwnerAndMode(int descriptor, const std::string& path) {
    struct stat old {};
    if (stat(path.c_str(), &old) != 0) {
        return fchmod(descriptor, NewFileMode()) == 0;
    }
    struct stat fresh {};
    if (fstat(descriptor, &fresh) != 0) {
        return false;
    }
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
        fchown(descriptor, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    // Set after the owner: changing the owner clears the set-user and set-group bits.
    return fchmod(descriptor, old.st_mode & 07777) == 0;
}

constexpr std::array kInterruptions = {SIGINT, SIGTERM, SIGHUP};

void RemoveTemporariesAndEnd(int signal) {
    ForEachTemporary([](const char* path) { unlink(path); });
    // Ends with the signal's usual status: the default action, taken once the handler returns.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

sigset_t InterruptionSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kInterruptions) {
        sigaddset(&set, signal);
    }
    return set;
}

} // namespace

std::optional<FileKind> KindOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? std::optional(FileKind::Missing) : std::nullopt;
    }
    return S_ISREG(status.st_mode) ? FileKind::Ordinary : FileKind::Other;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<unsigned long long>(status.st_dev),
                        static_cast<unsigned long long>(status.st_ino)};
}

std::optional<std::string> RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        return std::nullopt;
    }
    return std::string(resolved);
}

std::string LinkTarget(const std::string& path) {
    std::string current = path;
    // As many links as the system follows before it gives up (ELOOP).
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            return current;
        }
        target.resize(static_cast<std::size_t>(length));
        current = target.starts_with('/') ? target : FolderOf(current) + '/' + target;
    }
    return current;
}

namespace {

// The number a name like /dev/fd/N gives: decimal digits alone, within an int; -1 otherwise.
int DescriptorNumber(std::string_view digits) {
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
                   digits.front() != '-' && digits.front() != '+'
               ? number
               : -1;
}

} // namespace

int DescriptorNamed(const std::string& path) {
    const struct {
        const char* prefix;
        int descriptor; // -1: the number follows the prefix
    } names[] = {{"/dev/stdout", kStandardOutput},
                 {"/dev/stderr", kStandardError},
                 {"/dev/fd/", -1},
                 {"/proc/self/fd/", -1}};
    for (const auto& name : names) {
        if (name.descriptor >= 0 && path == name.prefix) {
            return name.descriptor;
        }
        if (name.descriptor < 0 && path.starts_with(name.prefix)) {
            return DescriptorNumber(std::string_view(path).substr(std::strlen(name.prefix)));
        }
    }
    return -1;
}

bool NamesATerminal(const std::string& path) {
    if (const int descriptor = DescriptorNamed(path); descriptor >= 0) {
        return isatty(descriptor) == 1;
    }
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) {
        return false;
    }
    const int descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const bool terminal = descriptor >= 0 && isatty(descriptor) == 1;
    if (descriptor >= 0) {
        close(descriptor);
    }
    return terminal;
}

bool HasOtherLinks(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink > 1;
}

int OpenToRead(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

int OpenToWrite(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
}

int OpenToRewrite(const std::string& path) {
    return open(path.c_str(), O_RDWR | O_CLOEXEC);
}

int CreateTemporaryBeside(const std::string& path, std::string* temporary) {
    std::string pattern = TemporaryPattern(path);
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        return descriptor;
    }
    TrackTemporary(pattern);
    if (!TakeOverOwnerAndMode(descriptor, path)) {
        const int reason = errno;
        close(descriptor);
        Remove(pattern);
        errno = reason;
        return -1;
    }
    *temporary = pattern;
    return descriptor;
}

int CreateUnnamedTemporary() {
    const char* folder = std::getenv("TMPDIR");
    std::string pattern =
        std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/tilvane-XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor >= 0) {
        // Unlinked at once: nothing is left behind however the run ends.
        unlink(pattern.c_str());
    }
    return descriptor;
}

long long ReadSome(int descriptor, char* buffer, std::size_t size) {
    return read(descriptor, buffer, size);
}

long long WriteSome(int descriptor, const char* data, std::size_t size) {
    return write(descriptor, data, size);
}

bool Sync(int descriptor) {
    return fsync(descriptor) == 0;
}

bool CloseFile(int descriptor) {
    return close(descriptor) == 0;
}

long long SizeOf(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 ? status.st_size : -1;
}

bool SeekTo(int descriptor, long long offset) {
    return lseek(descriptor, offset, SEEK_SET) == offset;
}

bool Truncate(int descriptor, long long size) {
    return ftruncate(descriptor, size) == 0;
}

bool Replace(const std::string& from, const std::string& to) {
    if (rename(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ForgetTemporary(from);
    return true;
}

void Remove(const std::string& path) {
    unlink(path.c_str());
    ForgetTemporary(path);
}

void RemoveTemporariesOnInterruption() {
    for (const int signal : kInterruptions) {
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndEnd;
        sigaction(signal, &action, nullptr);
    }
}

InterruptionsHeld::InterruptionsHeld() {
    const sigset_t set = InterruptionSet();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

InterruptionsHeld::~InterruptionsHeld() {
    const sigset_t set = InterruptionSet();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

bool IsClosed(int descriptor) {
    return fcntl(descriptor, F_GETFD) < 0 && errno == EBADF;
}

bool IsTerminal(int descriptor) {
    return isatty(descriptor) == 1;
}

void PointAtNullDevice(int descriptor, bool writing) {
    const int null = open("/dev/null", (writing ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
    if (null >= 0 && null != descriptor) {
        dup2(null, descriptor);
        close(null);
    }
}

} // namespace tilvane::cli
