#pragma once

#include <QImage>
#include <QString>

class QMimeData;

namespace tilvane::platform {

// The system clipboard as the window uses it: a picture in, plain text out.
class Clipboard {
  public:
    virtual ~Clipboard() = default;

    // The clipboard's picture, cut to the part the picture area can show, or a null image when
    // it holds none that can be decoded.
    [[nodiscard]] virtual QImage Picture() = 0;
    // Offers the text as plain text, beside whatever else the clipboard offered before that is
    // not text, so a picture copied elsewhere stays there.
    virtual void AddText(const QString& text) = 0;
};

// On X11 every request to another program's clipboard may wait out Qt's time-out of 5 s when
// that program does not answer; these make as few requests as they can and show a wait cursor
// while they are made.
class SystemClipboard final : public Clipboard {
  public:
    [[nodiscard]] QImage Picture() override;
    void AddText(const QString& text) override;
};

// The picture among the formats of clipboard content. Two requests at most: the list of
// formats, then the bytes of one picture format, lossless ones first (PNG, then BMP, then the
// others in the order offered); a picture handed over already decoded by this program needs
// neither. Undecodable, empty or hostile pictures give a null image.
[[nodiscard]] QImage PictureFromMimeData(const QMimeData* mime);

// New clipboard content: `text` as plain text, and the bytes of every format `held` offers that
// is not itself text. When those formats take more than 64 MiB in all, or about 2 s to read,
// the text goes alone: it is never lost for the sake of the rest.
[[nodiscard]] QMimeData* TextBesideHeldFormats(const QString& text, const QMimeData* held);

} // namespace tilvane::platform
