#pragma once

#include "picture/area_picture.h"

#include <QByteArray>
#include <QString>

namespace tilvane::picture {

// A decoded picture, or why there is none.
struct DecodedPicture {
    AreaPicture picture;
    QString error;
};

// The part of a picture that the picture area shows, from its encoded bytes in any format Qt
// reads. The bytes are decoded once, and no more of the picture than the area needs
// where the format allows it. Broken, hostile or undecodable data gives a null picture and the
// reason; nothing here throws or aborts.
[[nodiscard]] DecodedPicture DecodePicture(const QByteArray& bytes);

} // namespace tilvane::picture
