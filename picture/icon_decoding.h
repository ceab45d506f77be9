#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace tilvane::picture {

// Whether the bytes start like an icon (ICO) or a cursor (CUR) file.
[[nodiscard]] bool IsIcon(const QByteArray& bytes);

// The PNG an icon's first entry holds, when it holds one: that entry is a PNG file of its own.
[[nodiscard]] std::optional<QByteArray> IconPng(const QByteArray& icon);

// An icon's first entry, when it is a bitmap, read as Qt's reader reads it: 1, 4 and 8 bits a
// pixel through the colour table with the AND mask as alpha, 24 and 32 bits a pixel without the
// mask, 32 bits premultiplied and back as Qt hands it on; at most 256 x 256 pixels. A null image
// and the reason for an entry that cannot be read.
[[nodiscard]] QImage ReadIconBitmap(const QByteArray& icon, QString* error);

} // namespace tilvane::picture
