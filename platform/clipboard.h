#pragma once

#include "picture/area_picture.h"

#include <QString>

namespace tilvane::platform {

// The system clipboard as the window uses it: a picture in, plain text out.
class Clipboard {
  public:
    virtual ~Clipboard() = default;

    // The clipboard's picture, cut to the part the picture area shows, or no picture when it
    // holds none that can be decoded.
    [[nodiscard]] virtual picture::AreaPicture Picture() = 0;
    // Offers the text as plain text, beside whatever else the clipboard offered before that is
    // not text, so a picture copied elsewhere stays there.
    virtual void AddText(const QString& text) = 0;
};

// On X11 every request to another program's clipboard may wait out Qt's time-out of 5 s when
// that program does not answer; these make as few requests as they can (see
// platform/clipboard_content.h) and show a wait cursor while they are made.
class SystemClipboard final : public Clipboard {
  public:
    [[nodiscard]] picture::AreaPicture Picture() override;
    void AddText(const QString& text) override;
};

} // namespace tilvane::platform
