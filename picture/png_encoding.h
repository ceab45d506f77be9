#pragma once

#include <QByteArray>
#include <QImage>

namespace tilvane::picture {

// The picture as the bytes of a PNG file.
[[nodiscard]] QByteArray EncodedPng(const QImage& picture);

} // namespace tilvane::picture
