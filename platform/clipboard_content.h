#pragma once

#include "picture/area_picture.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QMimeData;

namespace tilvane::platform {

// The bytes of a device-independent bitmap the clipboard holds beside what Qt lists, or none:
// Qt on Windows lists such a bitmap only as a picture it has already decoded itself.
using DibReader = std::function<std::optional<QByteArray>()>;

// The picture among the formats of clipboard content. Two requests at most: the list of
// formats, then the bytes of one picture format, lossless ones first (PNG, then BMP, then the
// others in the order offered), or else of the device-independent bitmap `readDib` finds; a
// picture handed over already decoded needs neither. With no picture at all, the first picture
// file of the files the content offers (platform/copied_files.h). Undecodable, empty or
// hostile pictures give no picture.
[[nodiscard]] picture::AreaPicture PictureFromMimeData(const QMimeData* mime,
                                                       const DibReader& readDib = {});

// New clipboard content: `text` as plain text, and the bytes of every format `held` offers that
// is not itself text; a picture held only decoded, or only under a Windows format's own name,
// goes back decoded (from the bitmap `readDib` finds where Qt's own decoding fails), which
// Windows offers as a bitmap. When those formats take more than 64 MiB in all, or about 2 s to
// read, the text goes alone: it is never lost for the sake of the rest.
[[nodiscard]] QMimeData* TextBesideHeldFormats(const QString& text, const QMimeData* held,
                                               const DibReader& readDib = {});

} // namespace tilvane::platform
