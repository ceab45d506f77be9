#include "clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

namespace tilvane::platform {

namespace {

QImage DecodePicture(const QByteArray& encoded) {
    QBuffer buffer;
    buffer.setData(encoded);
    QImageReader reader(&buffer);
    return reader.read();
}

} // namespace

QImage PictureFromMimeData(const QMimeData* mime) {
    if (mime == nullptr) {
        return {};
    }
    if (mime->hasImage()) {
        if (const QImage picture = qvariant_cast<QImage>(mime->imageData()); !picture.isNull()) {
            return picture;
        }
    }
    for (const QString& format : mime->formats()) {
        if (!format.startsWith(QLatin1String("image/"))) {
            continue;
        }
        if (const QImage picture = DecodePicture(mime->data(format)); !picture.isNull()) {
            return picture;
        }
    }
    return {};
}

QImage SystemClipboard::Picture() const {
    return PictureFromMimeData(QGuiApplication::clipboard()->mimeData());
}

void SystemClipboard::SetText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

} // namespace tilvane::platform
