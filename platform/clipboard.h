#pragma once

#include "picture/area_picture.h"
#include "platform/event_pump.h"

#include <QString>
#include <string>
#include <vector>

namespace tilvane::platform {

// Where the window's pictures come from and its text goes: the system clipboard, and the files
// dropped on the window, which are read as the files a file manager copied are.
class Clipboard {
  public:
    virtual ~Clipboard() = default;

    // The clipboard's picture, cut to the part the picture area shows, or no picture when it
    // holds none that can be decoded.
    [[nodiscard]] virtual picture::AreaPicture Picture() = 0;
    // The first of the dropped files that is a picture, the same way.
    [[nodiscard]] virtual picture::AreaPicture
    DroppedPicture(const std::vector<std::string>& files) = 0;
    // Offers the text as plain text, beside whatever else the clipboard offered before that is
    // not text, so a picture copied elsewhere stays there.
    virtual void AddText(const QString& text) = 0;
};

// On X11 every request to another program's clipboard may wait out Qt's time-out of 5 s when
// that program does not answer; these make as few requests as they can (see
// platform/clipboard_content.h) and show a wait cursor while they are made.
// While another program is waited for, `events` keeps the window painting, answering the window
// manager and honouring a request to close.
class SystemClipboard final : public Clipboard {
  public:
    explicit SystemClipboard(EventPump& events) : events_(events) {}

    [[nodiscard]] picture::AreaPicture Picture() override;
    [[nodiscard]] picture::AreaPicture
    DroppedPicture(const std::vector<std::string>& files) override;
    void AddText(const QString& text) override;

  private:
    EventPump& events_;
};

} // namespace tilvane::platform
