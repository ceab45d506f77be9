#include "cli/output_file.h"

#include "cli/file_system.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace tilvane::cli {

namespace {

// Where a name's file lies: its folder's real path and its last part. The folder must exist.
std::optional<QByteArray> RealLocation(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : path.left(slash == 0 ? 1 : slash);
    const std::optional<QByteArray> real = RealPath(folder);
    if (!real) {
        return std::nullopt;
    }
    return *real + '/' + path.mid(slash + 1);
}

} // namespace

bool WriteAll(int descriptor, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const long long written = WriteSome(descriptor, data, static_cast<std::size_t>(left));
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
    if (const std::optional<FileKind> kind = KindOf(path); kind == FileKind::Other) {
        return PendingOutput(path, {}, bytes);
    }
    // A link to a file keeps being a link: the file it leads to is the one replaced.
    const QByteArray target = RealPath(path).value_or(path);
    QByteArray temporary;
    const int descriptor = CreateTemporaryBeside(target, &temporary);
    if (descriptor < 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(Quoted(path), SystemReason(errno));
        return std::nullopt;
    }
    PendingOutput output(target, temporary, {});
    // The disk may report a full disk or a size limit only when the data is synced or the
    // file closed, so both are checked.
    const bool written = WriteAll(descriptor, bytes) && Sync(descriptor);
    const int reason = errno;
    if (!CloseFile(descriptor) || !written) {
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
        Remove(temporary_);
    }
}

bool PendingOutput::Commit(QString* error) {
    if (!temporary_.isEmpty()) {
        if (!Replace(temporary_, path_)) {
            *error = QStringLiteral("cannot write %1: %2").arg(Quoted(path_), SystemReason(errno));
            return false;
        }
        temporary_.clear();
        return true;
    }
    const int descriptor = OpenToWrite(path_);
    if (descriptor < 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(Quoted(path_), SystemReason(errno));
        return false;
    }
    const bool written = WriteAll(descriptor, bytes_);
    const int reason = errno;
    const bool closed = CloseFile(descriptor);
    if (!written || !closed) {
        *error = QStringLiteral("cannot write %1: %2")
                     .arg(Quoted(path_), SystemReason(written ? errno : reason));
        return false;
    }
    return true;
}

bool SameFile(const QByteArray& a, const QByteArray& b) {
    const std::optional<FileIdentity> first = IdentityOf(a);
    const std::optional<FileIdentity> second = IdentityOf(b);
    if (first && second) {
        return first == second;
    }
    if (first || second) {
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
