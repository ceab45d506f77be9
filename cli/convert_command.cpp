#include "cli/convert_command.h"

#include "core/char_map_writer.h"
#include "picture/area_image.h"
#include "picture/picture_decoding.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace tilvane::cli {

namespace {

void Complain(const QString& message) {
    std::fprintf(stderr, "tilvane-convert: %s\n", qUtf8Printable(message));
}

QString Named(const QString& path) {
    return path == QLatin1String("-") ? QStringLiteral("standard input")
                                      : QStringLiteral("'%1'").arg(path);
}

// The whole of the picture file, or of standard input.
bool ReadPicture(const QString& path, QByteArray* bytes, QString* error) {
    QFile file;
    const bool opened = path == QLatin1String("-")
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (opened) {
        *bytes = file.readAll();
    }
    if (!opened || file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot read %1: %2").arg(Named(path), file.errorString());
        return false;
    }
    return true;
}

// Writes the bytes to a temporary file beside `path` and renames it over `path` at the end, so
// `path` is either wholly new or untouched.
bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write '%1': %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool WritePng(const QString& path, const QImage& image, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        *error = QStringLiteral("cannot write '%1': %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool WriteStandardOutput(const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) ==
               static_cast<std::size_t>(bytes.size()) &&
           std::fflush(stdout) == 0;
}

} // namespace

Conversion Convert(const QByteArray& pictureBytes, const ConvertOptions& options) {
    const picture::DecodedPicture decoded = picture::DecodePicture(pictureBytes);
    if (decoded.picture.IsNull()) {
        return {{},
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
    Conversion conversion{QByteArray::fromStdString(text), {}};
    if (!options.preview.isEmpty()) {
        WritePng(options.preview, area, &conversion.error);
    }
    return conversion;
}

int RunConvert(const ConvertOptions& options) {
    QByteArray bytes;
    QString error;
    if (!ReadPicture(options.picture, &bytes, &error)) {
        Complain(error);
        return kExitFailure;
    }
    const Conversion conversion = Convert(bytes, options);
    if (!conversion.error.isEmpty()) {
        Complain(conversion.error);
        return kExitFailure;
    }
    if (options.output.isEmpty()) {
        if (!WriteStandardOutput(conversion.text)) {
            Complain(QStringLiteral("cannot write standard output"));
            return kExitFailure;
        }
    } else if (!WriteWhole(options.output, conversion.text, &error)) {
        Complain(error);
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace tilvane::cli
