#include "cli/file_system.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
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

int OpenToRead(const QByteArray& path) {
    return open(path.constData(), O_RDONLY | O_CLOEXEC);
}

int OpenToWrite(const QByteArray& path) {
    return open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
}

int CreateTemporaryBeside(const QByteArray& path, QByteArray* temporary) {
    QByteArray pattern = path + ".tilvane-XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        return descriptor;
    }
    *temporary = pattern;
    struct stat status {};
    const mode_t mode =
        stat(path.constData(), &status) == 0 ? status.st_mode & 07777 : NewFileMode();
    if (fchmod(descriptor, mode) != 0) {
        const int reason = errno;
        close(descriptor);
        unlink(pattern.constData());
        errno = reason;
        return -1;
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

bool Replace(const QByteArray& from, const QByteArray& to) {
    return rename(from.constData(), to.constData()) == 0;
}

void Remove(const QByteArray& path) {
    unlink(path.constData());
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
