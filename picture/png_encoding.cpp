#include "picture/png_encoding.h"

#include <QBuffer>

namespace tilvane::picture {

QByteArray EncodedPng(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}

} // namespace tilvane::picture
