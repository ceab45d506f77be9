#pragma once

#include "picture/area_picture.h"

#include <QString>

class QMimeData;

namespace tilvane::picture {

// The picture among the formats of clipboard content. Two requests at most: the list of
// formats, then the bytes of one picture format, lossless ones first (PNG, then BMP, then the
// others in the order offered); a picture handed over already decoded by this program needs
// neither. Undecodable, empty or hostile pictures give no picture.
[[nodiscard]] AreaPicture PictureFromMimeData(const QMimeData* mime);

// New clipboard content: `text` as plain text, and the bytes of every format `held` offers that
// is not itself text. When those formats take more than 64 MiB in all, or about 2 s to read,
// the text goes alone: it is never lost for the sake of the rest.
[[nodiscard]] QMimeData* TextBesideHeldFormats(const QString& text, const QMimeData* held);

} // namespace tilvane::picture
