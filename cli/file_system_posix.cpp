#include "cli/file_system.h"
#include "cli/temporary_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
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
qsizetype LongestNameIn(const QByteArray& folder) {
    const long longest = pathconf(folder.constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : NAME_MAX;
}

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : path.left(slash == 0 ? 1 : slash);
}

// `path` with the temporary ending, its last part cut short where the folder would not take
// the whole: mkstemp's own ending keeps the name unique all the same.
QByteArray TemporaryPattern(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.mid(slash + 1);
    const qsizetype room =
        LongestNameIn(FolderOf(path)) - static_cast<qsizetype>(std::strlen(kTemporaryEnding));
    return path.left(slash + 1) + name.left(std::max<qsizetype>(room, 1)) + kTemporaryEnding;
}

// The owner and permissions of the file a temporary file will replace, given to it. False
// with errno set when the owner cannot be given (EPERM, for a file owned by someone else).
bool TakeOverOwnerAndMode(int descriptor, const QByteArray& path) {
    struct stat old {};
    if (stat(path.constData(), &old) != 0) {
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

void ReportShrunkInput(int) {
    constexpr char message[] =
        "tilvane-convert: cannot read the picture: the file was cut short while it was read\n";
    static_cast<void>(write(STDERR_FILENO, message, sizeof message - 1));
    _exit(1);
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

std::optional<FileKind> KindOf(const QByteArray& path) {
    struct stat status {};
    if (stat(path.constData(), &status) != 0) {
        return errno == ENOENT ? std::optional(FileKind::Missing) : std::nullopt;
    }
    return S_ISREG(status.st_mode) ? FileKind::Ordinary : FileKind::Other;
}

std::optional<FileIdentity> IdentityOf(const QByteArray& path) {
    struct stat status {};
    if (stat(path.constData(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<unsigned long long>(status.st_dev),
                        static_cast<unsigned long long>(status.st_ino)};
}

std::optional<QByteArray> RealPath(const QByteArray& path) {
    char resolved[PATH_MAX];
    if (realpath(path.constData(), resolved) == nullptr) {
        return std::nullopt;
    }
    return QByteArray(resolved);
}

QByteArray LinkTarget(const QByteArray& path) {
    QByteArray current = path;
    // As many links as the system follows before it gives up (ELOOP).
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (lstat(current.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        QByteArray target(static_cast<qsizetype>(status.st_size) + 1, '\0');
        const ssize_t length =
            readlink(current.constData(), target.data(), static_cast<std::size_t>(target.size()));
        if (length < 0 || length >= target.size()) {
            return current;
        }
        target.truncate(length);
        current = target.startsWith('/') ? target : FolderOf(current) + '/' + target;
    }
    return current;
}

int DescriptorNamed(const QByteArray& path) {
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
        if (name.descriptor < 0 && path.startsWith(name.prefix)) {
            bool number = false;
            const int descriptor = path.mid(qsizetype(std::strlen(name.prefix))).toInt(&number);
            return number && descriptor >= 0 ? descriptor : -1;
        }
    }
    return -1;
}

bool NamesATerminal(const QByteArray& path) {
    if (const int descriptor = DescriptorNamed(path); descriptor >= 0) {
        return isatty(descriptor) == 1;
    }
    struct stat status {};
    if (stat(path.constData(), &status) != 0 || !S_ISCHR(status.st_mode)) {
        return false;
    }
    const int descriptor = open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const bool terminal = descriptor >= 0 && isatty(descriptor) == 1;
    if (descriptor >= 0) {
        close(descriptor);
    }
    return terminal;
}

bool HasOtherLinks(const QByteArray& path) {
    struct stat status {};
    return stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink > 1;
}

int OpenToRead(const QByteArray& path) {
    return open(path.constData(), O_RDONLY | O_CLOEXEC);
}

int OpenToWrite(const QByteArray& path) {
    return open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
}

int OpenToRewrite(const QByteArray& path) {
    return open(path.constData(), O_RDWR | O_CLOEXEC);
}

int CreateTemporaryBeside(const QByteArray& path, QByteArray* temporary) {
    QByteArray pattern = TemporaryPattern(path);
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

std::optional<MappedFile> MappedFile::Map(int descriptor, long long size) {
    if (size <= 0) {
        errno = EINVAL;
        return std::nullopt;
    }
    // A file cut short by another program while it is mapped faults on the lost pages; the run
    // then ends with a message instead of a crash.
    static const bool reporting = [] {
        struct sigaction action {};
        action.sa_handler = ReportShrunkInput;
        return sigaction(SIGBUS, &action, nullptr) == 0;
    }();
    static_cast<void>(reporting);
    void* mapping =
        mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (mapping == MAP_FAILED) {
        return std::nullopt;
    }
    return MappedFile(static_cast<const char*>(mapping), size, mapping);
}

MappedFile::~MappedFile() {
    if (mapping_ != nullptr) {
        munmap(mapping_, static_cast<std::size_t>(size_));
    }
}

bool Replace(const QByteArray& from, const QByteArray& to) {
    if (rename(from.constData(), to.constData()) != 0) {
        return false;
    }
    ForgetTemporary(from);
    return true;
}

void Remove(const QByteArray& path) {
    unlink(path.constData());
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

int Duplicate(int descriptor) {
    return dup(descriptor);
}

void RestoreFrom(int copy, int descriptor) {
    if (copy >= 0) {
        dup2(copy, descriptor);
        close(copy);
    }
}

} // namespace tilvane::cli
