#include "picture/clipboard_content.h"

#include "picture/picture_decoding.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <algorithm>
#include <memory>

namespace tilvane::picture {

namespace {

// What Qt lists for a picture it holds decoded, and for any picture it could decode.
const QString kDecodedPictureFormat = QStringLiteral("application/x-qt-image");

constexpr qint64 kMostHeldBytes = qint64{64} << 20;
constexpr qint64 kLongestHeldRead = 2000; // ms

// Lower is tried first: lossless pictures before lossy ones.
// How Qt on Windows names the PNG that Windows programs put on the clipboard: its bytes, to be
// decoded like any other PNG.
const QString kWindowsPng = QStringLiteral("application/x-qt-windows-mime;value=\"PNG\"");

bool IsPicture(const QString& format) {
    return format.startsWith(QLatin1String("image/")) || format == kWindowsPng;
}

int Preference(const QString& format) {
    if (format == QLatin1String("image/png") || format == kWindowsPng) {
        return 0;
    }
    if (format.contains(QLatin1String("bmp"), Qt::CaseInsensitive)) {
        return 1;
    }
    return 2;
}

QString ChoosePictureFormat(const QStringList& formats) {
    QStringList pictures;
    std::copy_if(formats.begin(), formats.end(), std::back_inserter(pictures), IsPicture);
    std::stable_sort(pictures.begin(), pictures.end(), [](const QString& a, const QString& b) {
        return Preference(a) < Preference(b);
    });
    return pictures.isEmpty() ? QString() : pictures.front();
}

bool IsText(const QString& format) {
    return format.startsWith(QLatin1String("text/"));
}

// Copies the bytes of every format of `held` that is not text into `next`; false when they run
// past the size or time bound.
bool CopyHeldFormats(const QMimeData& held, QMimeData& next) {
    QElapsedTimer timer;
    timer.start();
    qint64 total = 0;
    const QStringList formats = held.formats();
    for (const QString& format : formats) {
        if (IsText(format) || format == kDecodedPictureFormat) {
            continue;
        }
        const QByteArray bytes = held.data(format);
        total += bytes.size();
        if (total > kMostHeldBytes || timer.elapsed() > kLongestHeldRead) {
            return false;
        }
        if (!bytes.isEmpty()) {
            next.setData(format, bytes);
        }
    }
    // A picture this program put there decoded has no bytes of its own to keep.
    if (formats.contains(kDecodedPictureFormat) && ChoosePictureFormat(next.formats()).isEmpty()) {
        next.setImageData(held.imageData());
    }
    return true;
}

} // namespace

AreaPicture PictureFromMimeData(const QMimeData* mime) {
    if (mime == nullptr) {
        return {};
    }
    const QStringList formats = mime->formats();
    if (const QString chosen = ChoosePictureFormat(formats); !chosen.isEmpty()) {
        return DecodePicture(mime->data(chosen)).picture;
    }
    if (formats.contains(kDecodedPictureFormat)) {
        if (const QImage picture = qvariant_cast<QImage>(mime->imageData()); !picture.isNull()) {
            return AreaPicture(picture);
        }
    }
    return {};
}

QMimeData* TextBesideHeldFormats(const QString& text, const QMimeData* held) {
    auto next = std::make_unique<QMimeData>();
    if (held != nullptr && !CopyHeldFormats(*held, *next)) {
        next = std::make_unique<QMimeData>();
    }
    next->setText(text);
    return next.release();
}

} // namespace tilvane::picture
