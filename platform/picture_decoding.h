#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tilvane::platform {

// A decoded picture, or why there is none.
struct DecodedPicture {
    QImage picture;
    QString error;
};

// The top-left part of a picture that the picture area can show, at most 256 x 128 pixels, as
// QImage::Format_ARGB32 (8 bits a channel, alpha not premultiplied), from its encoded bytes in
// any format Qt reads. The bytes are decoded once, and no more of the picture than the area needs
// where the format allows it. Broken, hostile or undecodable data gives a null picture and the
// reason; nothing here throws or aborts.
[[nodiscard]] DecodedPicture DecodePicture(const QByteArray& bytes);

// The part of an already decoded picture that the area can show, in the same form.
[[nodiscard]] QImage AreaPart(const QImage& picture);

} // namespace tilvane::platform
