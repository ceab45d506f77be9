#include "platform/clipboard_content.h"

#include "picture/bmp_decoding.h"
#include "picture/bmp_header.h"
#include "picture/device_independent_bitmap.h"
#include "picture/picture_decoding.h"
#include "platform/argb_qimage.h"
#include "platform/copied_files.h"
#include "platform/picture_file.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace tilvane::platform {

using picture::AreaPicture;
using picture::BmpFromDib;
using picture::DecodePicture;

namespace {

// What Qt lists for a picture it holds decoded, and for any picture it could decode.
const QString kDecodedPictureFormat = QStringLiteral("application/x-qt-image");

constexpr qint64 kMostHeldBytes = qint64{64} << 20;
constexpr qint64 kLongestHeldRead = 2000; // ms

// How Qt on Windows names the PNG that Windows programs put on the clipboard: its bytes, to be
// decoded like any other PNG.
const QString kWindowsPng = QStringLiteral("application/x-qt-windows-mime;value=\"PNG\"");

std::string_view ViewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

bool IsPicture(const QString& format) {
    return format.startsWith(QLatin1String("image/")) || format == kWindowsPng;
}

// Lower is tried first: lossless pictures before lossy ones.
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

// A Windows clipboard format Qt knows by its native name only. Qt 6.4 offers such bytes back
// under the whole long name rather than the native one, so no program would find them there:
// a picture among them is kept decoded instead, which Windows offers as a bitmap.
bool IsWindowsNativeFormat(const QString& format) {
    return format.startsWith(QLatin1String("application/x-qt-windows-mime;"));
}

// The whole picture held decoded, to be offered again: Qt's decoded copy, or else the bitmap's
// own, for Qt 6.4 on Windows decodes a bitmap that Windows made from another kind of bitmap
// (CF_DIBV5 from CF_DIB) to nothing. The bitmap is read by the BMP reader every pasted bitmap
// is read by, whole, not by Qt's, which leaves pixels unwritten in damaged ones. Its bytes, and
// its pixels', count towards `total`.
QImage HeldDecodedPicture(const QMimeData& held, const DibReader& readDib, qint64& total) {
    if (const QImage picture = qvariant_cast<QImage>(held.imageData()); !picture.isNull()) {
        return picture;
    }
    const std::optional<QByteArray> dib = readDib ? readDib() : std::nullopt;
    const std::optional<std::string> bmp = dib ? BmpFromDib(ViewOf(*dib)) : std::nullopt;
    const std::optional<picture::BmpHeaders> headers =
        bmp ? picture::ReadBmpHeaders(*bmp) : std::nullopt;
    if (!headers) {
        return {};
    }
    total += static_cast<qint64>(bmp->size()) +
             qint64{4} * std::abs(qint64{headers->width}) * std::abs(qint64{headers->height});
    if (total > kMostHeldBytes) {
        return {};
    }
    constexpr int kWhole = std::numeric_limits<int>::max();
    const core::Outcome<picture::ArgbImage> whole = picture::ReadBmpTopLeft(*bmp, kWhole, kWhole);
    return whole ? QImageFromArgb(*whole) : QImage();
}

// Copies the bytes of every format of `held` that is not text into `next`; false when they run
// past the size or time bound.
bool CopyHeldFormats(const QMimeData& held, const DibReader& readDib, QMimeData& next) {
    QElapsedTimer timer;
    timer.start();
    qint64 total = 0;
    const QStringList formats = held.formats();
    for (const QString& format : formats) {
        if (IsText(format) || format == kDecodedPictureFormat || IsWindowsNativeFormat(format)) {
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
    // A picture held decoded, or only under a Windows name, is kept decoded.
    if (formats.contains(kDecodedPictureFormat) && ChoosePictureFormat(next.formats()).isEmpty()) {
        const QImage picture = HeldDecodedPicture(held, readDib, total);
        if (total > kMostHeldBytes || timer.elapsed() > kLongestHeldRead) {
            return false;
        }
        if (!picture.isNull()) {
            next.setImageData(picture);
        }
    }
    return true;
}

} // namespace

AreaPicture PictureFromMimeData(const QMimeData* mime, const DibReader& readDib) {
    // A clipboard Qt cannot read may still hold a bitmap.
    const QStringList formats = mime != nullptr ? mime->formats() : QStringList();
    if (const QString chosen = ChoosePictureFormat(formats); !chosen.isEmpty()) {
        return DecodePicture(ViewOf(mime->data(chosen))).ValueOr({});
    }
    if (const std::optional<QByteArray> dib = readDib ? readDib() : std::nullopt) {
        const std::optional<std::string> bmp = BmpFromDib(ViewOf(*dib));
        return bmp ? DecodePicture(*bmp).ValueOr({}) : AreaPicture();
    }
    // A Qt program in this process may offer its picture decoded alone: taken as it is.
    if (formats.contains(kDecodedPictureFormat)) {
        if (const QImage picture = qvariant_cast<QImage>(mime->imageData()); !picture.isNull()) {
            return AreaPicture(ArgbFromQImage(picture));
        }
    }
    // A file manager's copy holds the files, not their pixels.
    return mime != nullptr ? PictureFromFiles(CopiedFiles(*mime)) : AreaPicture();
}

QMimeData* TextBesideHeldFormats(const QString& text, const QMimeData* held,
                                 const DibReader& readDib) {
    auto next = std::make_unique<QMimeData>();
    if (held != nullptr && !CopyHeldFormats(*held, readDib, *next)) {
        next = std::make_unique<QMimeData>();
    }
    next->setText(text);
    return next.release();
}

} // namespace tilvane::platform
