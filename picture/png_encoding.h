#pragma once

#include <QByteArray>
#include <QImage>

namespace tilvane::picture {

// The picture as the bytes of a PNG file; none when PNG cannot hold it.
[[nodiscard]] QByteArray EncodedPng(const QImage& picture);

} // namespace tilvane::picture
