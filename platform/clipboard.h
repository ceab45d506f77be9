#pragma once

#include <QImage>
#include <QString>

class QMimeData;

namespace tilvane::platform {

// The system clipboard as the window uses it: a picture in, plain text out.
class Clipboard {
  public:
    virtual ~Clipboard() = default;

    // The clipboard's picture, or a null image when it holds none that can be decoded.
    [[nodiscard]] virtual QImage Picture() const = 0;
    virtual void SetText(const QString& text) = 0;
};

class SystemClipboard final : public Clipboard {
  public:
    [[nodiscard]] QImage Picture() const override;
    void SetText(const QString& text) override;
};

// The picture among the formats of clipboard content: a decoded image if the platform offers
// one, else the first image/* format that decodes. Undecodable, empty or oversized pictures (past
// Qt's image allocation limit) give a null image; nothing here throws or aborts.
[[nodiscard]] QImage PictureFromMimeData(const QMimeData* mime);

} // namespace tilvane::platform
