#include "cli/convert_command.h"

#include "cli/output_file.h"
#include "core/char_map_writer.h"
#include "picture/area_image.h"
#include "picture/picture_decoding.h"
#include "picture/picture_format.h"

#include <QBuffer>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace tilvane::cli {

namespace {

constexpr qsizetype kReadChunk = qsizetype{1} << 16;

void Complain(const QString& message) {
    std::fprintf(stderr, "tilvane-convert: %s\n", BytesOf(message).constData());
}

bool IsStandardInput(const QString& path) {
    return path == QLatin1String("-");
}

QString Named(const QString& path) {
    return IsStandardInput(path) ? QStringLiteral("standard input") : Quoted(BytesOf(path));
}

QString NoPictureReason(const QString& path) {
    return QStringLiteral("cannot decode %1: it is no picture in a format Tilvane reads")
        .arg(Named(path));
}

// Reads the picture's bytes from an open descriptor: its first bytes must start a picture, and
// the whole no more than the largest picture takes, so endless or unrelated data is refused
// as soon as that shows, not after it has filled the memory.
bool ReadPictureBytes(int descriptor, const QString& path, QByteArray* bytes, QString* error) {
    std::vector<char> chunk(static_cast<std::size_t>(kReadChunk));
    bool formatKnown = false;
    while (true) {
        const ssize_t got = read(descriptor, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            *error = QStringLiteral("cannot read %1: %2").arg(Named(path), SystemReason(errno));
            return false;
        }
        if (got == 0) {
            // Data too short for a whole signature is judged on what there is.
            if (!formatKnown && !bytes->isEmpty() && !picture::StartsLikeAPicture(*bytes)) {
                *error = NoPictureReason(path);
                return false;
            }
            return true;
        }
        bytes->append(chunk.data(), got);
        if (!formatKnown && bytes->size() >= picture::kFormatSignatureBytes) {
            if (!picture::StartsLikeAPicture(bytes->first(picture::kFormatSignatureBytes))) {
                *error = NoPictureReason(path);
                return false;
            }
            formatKnown = true;
        }
        if (bytes->size() > picture::kLargestPictureBytes) {
            *error = QStringLiteral("cannot decode %1: it is larger than %2 MiB, more than any "
                                    "picture of up to 16384 x 16384 pixels takes")
                         .arg(Named(path))
                         .arg(picture::kLargestPictureBytes >> 20);
            return false;
        }
    }
}

bool IsClosed(int descriptor) {
    return fcntl(descriptor, F_GETFD) < 0 && errno == EBADF;
}

void HoldOnNullDevice(int descriptor, int flags) {
    const int held = open("/dev/null", flags | O_CLOEXEC);
    if (held >= 0 && held != descriptor) {
        dup2(held, descriptor);
        close(held);
    }
}

// The whole of the picture file, or of standard input.
bool ReadPicture(const QString& path, bool inputClosed, QByteArray* bytes, QString* error) {
    if (IsStandardInput(path)) {
        if (inputClosed) {
            *error = QStringLiteral("cannot read standard input: it is closed");
            return false;
        }
        return ReadPictureBytes(STDIN_FILENO, path, bytes, error);
    }
    const int descriptor = open(BytesOf(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        *error = QStringLiteral("cannot read %1: %2").arg(Named(path), SystemReason(errno));
        return false;
    }
    const bool read = ReadPictureBytes(descriptor, path, bytes, error);
    close(descriptor);
    return read;
}

// Keeps standard error quiet while it lives: the image libraries under Qt's readers print their
// own complaints about damaged files there, lines that are not the program's.
class QuietStandardError {
  public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        if (const int null = open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_;
};

QByteArray EncodedPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The outputs of a run, each written in full beside its place, before any is put there.
class Outputs {
  public:
    bool Add(const QString& path, const QByteArray& bytes, QString* error) {
        std::optional<PendingOutput> output = PendingOutput::Prepare(BytesOf(path), bytes, error);
        if (!output) {
            return false;
        }
        pending_.push_back(std::move(*output));
        return true;
    }

    bool CommitAll(QString* error) {
        for (PendingOutput& output : pending_) {
            if (!output.Commit(error)) {
                return false;
            }
        }
        return true;
    }

  private:
    std::vector<PendingOutput> pending_;
};

bool WriteStandardOutput(const QByteArray& bytes, bool outputClosed, QString* error) {
    if (outputClosed) {
        *error = QStringLiteral("cannot write standard output: it is closed");
        return false;
    }
    if (!WriteAll(STDOUT_FILENO, bytes)) {
        *error = QStringLiteral("cannot write standard output: %1").arg(SystemReason(errno));
        return false;
    }
    return true;
}

// An output over the picture, or both outputs on one file, would destroy what the run reads or
// writes.
QString OverlappingFiles(const ConvertOptions& options) {
    const auto same = [](const QString& a, const QString& b) {
        return !a.isEmpty() && !b.isEmpty() && !IsStandardInput(a) && !IsStandardInput(b) &&
               SameFile(BytesOf(a), BytesOf(b));
    };
    if (same(options.output, options.picture)) {
        return QStringLiteral("--output names the picture itself, %1.").arg(Named(options.picture));
    }
    if (same(options.preview, options.picture)) {
        return QStringLiteral("--preview names the picture itself, %1.")
            .arg(Named(options.picture));
    }
    if (same(options.output, options.preview)) {
        return QStringLiteral("--output and --preview name the same file, %1.")
            .arg(Named(options.output));
    }
    return {};
}

} // namespace

Conversion Convert(const QByteArray& pictureBytes, const ConvertOptions& options) {
    const picture::DecodedPicture decoded = [&pictureBytes] {
        const QuietStandardError quiet;
        return picture::DecodePicture(pictureBytes);
    }();
    if (decoded.picture.IsNull()) {
        return {{},
                {},
                QStringLiteral("cannot decode %1: %2").arg(Named(options.picture), decoded.error)};
    }
    QImage area = picture::AreaImage(decoded.picture, options.background);
    picture::AreaImageSurface surface(area);
    const std::string arrayName = options.arrayName.toStdString();
    const std::string text =
        core::BuildCharMap(options.selection, surface,
                           {.arrayName = arrayName,
                            .lineBreak = options.lineFeeds ? core::kLineFeed : core::kLineBreak,
                            .comments = options.comments});
    return {QByteArray::fromStdString(text),
            options.preview.isEmpty() ? QByteArray() : EncodedPng(area),
            {}};
}

ClosedStreams HoldClosedStandardStreams() {
    const ClosedStreams closed{IsClosed(STDIN_FILENO), IsClosed(STDOUT_FILENO)};
    if (closed.input) {
        HoldOnNullDevice(STDIN_FILENO, O_RDONLY);
    }
    if (closed.output) {
        HoldOnNullDevice(STDOUT_FILENO, O_WRONLY);
    }
    return closed;
}

int RunConvert(const ConvertOptions& options, ClosedStreams closed) {
    if (const QString overlap = OverlappingFiles(options); !overlap.isEmpty()) {
        Complain(overlap + QStringLiteral(" Try 'tilvane-convert --help'."));
        return kExitUsage;
    }
    QByteArray bytes;
    QString error;
    if (!ReadPicture(options.picture, closed.input, &bytes, &error)) {
        Complain(error);
        return kExitFailure;
    }
    const Conversion conversion = Convert(bytes, options);
    if (!conversion.error.isEmpty()) {
        Complain(conversion.error);
        return kExitFailure;
    }
    // Every output is written in full before any is put in place, and standard output last of
    // the writing, so a failure anywhere changes no file.
    Outputs outputs;
    const bool written =
        (options.output.isEmpty() || outputs.Add(options.output, conversion.text, &error)) &&
        (options.preview.isEmpty() || outputs.Add(options.preview, conversion.preview, &error)) &&
        (!options.output.isEmpty() ||
         WriteStandardOutput(conversion.text, closed.output, &error)) &&
        outputs.CommitAll(&error);
    if (!written) {
        Complain(error);
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace tilvane::cli
