#include "cli/output_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tilvane::cli {

namespace {

// Where a name's file lies: its folder's real path and its last part. The folder must exist.
std::optional<QByteArray> RealLocation(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : path.left(slash == 0 ? 1 : slash);
    char resolved[PATH_MAX];
    if (realpath(folder.constData(), resolved) == nullptr) {
        return std::nullopt;
    }
    return QByteArray(resolved) + '/' + path.mid(slash + 1);
}

bool IsOrdinaryOrMissing(const QByteArray& path) {
    struct stat status {};
    if (stat(path.constData(), &status) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(status.st_mode);
}

// A temporary file beside `path`, created anew so nothing already there is touched.
int CreateTemporaryBeside(const QByteArray& path, QByteArray* temporary) {
    QByteArray pattern = path + ".tilvane-XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor >= 0) {
        *temporary = pattern;
    }
    return descriptor;
}

// The mode a new file would get, 0666 less the umask, as for a file the shell creates.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool WriteAll(int descriptor, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(descriptor, data, static_cast<std::size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

std::optional<PendingOutput> PendingOutput::Prepare(const QByteArray& path, const QByteArray& bytes,
                                                    QString* error) {
    if (!IsOrdinaryOrMissing(path)) {
        return PendingOutput(path, {}, bytes);
    }
    // A link to a file keeps being a link: the file it leads to is the one replaced.
    char resolved[PATH_MAX];
    const QByteArray target = realpath(path.constData(), resolved) != nullptr ? resolved : path;
    QByteArray temporary;
    const int descriptor = CreateTemporaryBeside(target, &temporary);
    if (descriptor < 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(Quoted(path), SystemReason(errno));
        return std::nullopt;
    }
    PendingOutput output(target, temporary, {});
    // An existing file keeps its permissions; a new one gets those the user's umask gives.
    struct stat status {};
    const mode_t mode =
        stat(target.constData(), &status) == 0 ? status.st_mode & 07777 : NewFileMode();
    // The disk may report a full disk or a size limit only when the data is synced or the
    // file closed, so both are checked.
    const bool written =
        fchmod(descriptor, mode) == 0 && WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
    const int reason = errno;
    if (close(descriptor) != 0 || !written) {
        *error = QStringLiteral("cannot write %1: %2")
                     .arg(Quoted(path), SystemReason(written ? errno : reason));
        return std::nullopt;
    }
    return output;
}

PendingOutput::PendingOutput(QByteArray path, QByteArray temporary, QByteArray bytes)
    : path_(std::move(path)), temporary_(std::move(temporary)), bytes_(std::move(bytes)) {}

PendingOutput::PendingOutput(PendingOutput&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::exchange(other.temporary_, {})),
      bytes_(std::move(other.bytes_)) {}

PendingOutput::~PendingOutput() {
    if (!temporary_.isEmpty()) {
        unlink(temporary_.constData());
    }
}

bool PendingOutput::Commit(QString* error) {
    if (!temporary_.isEmpty()) {
        if (rename(temporary_.constData(), path_.constData()) != 0) {
            *error = QStringLiteral("cannot write %1: %2").arg(Quoted(path_), SystemReason(errno));
            return false;
        }
        temporary_.clear();
        return true;
    }
    const int descriptor = open(path_.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (descriptor < 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(Quoted(path_), SystemReason(errno));
        return false;
    }
    const bool written = WriteAll(descriptor, bytes_);
    const int reason = errno;
    const bool closed = close(descriptor) == 0;
    if (!written || !closed) {
        *error = QStringLiteral("cannot write %1: %2")
                     .arg(Quoted(path_), SystemReason(written ? errno : reason));
        return false;
    }
    return true;
}

bool SameFile(const QByteArray& a, const QByteArray& b) {
    struct stat first {};
    struct stat second {};
    const bool firstExists = stat(a.constData(), &first) == 0;
    const bool secondExists = stat(b.constData(), &second) == 0;
    if (firstExists && secondExists) {
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    if (firstExists || secondExists) {
        return false;
    }
    const std::optional<QByteArray> firstLocation = RealLocation(a);
    return firstLocation && firstLocation == RealLocation(b);
}

QString Quoted(const QByteArray& path) {
    QByteArray shown;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
        } else {
            shown += c;
        }
    }
    return QStringLiteral("'%1'").arg(QString::fromLatin1(shown));
}

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace tilvane::cli
