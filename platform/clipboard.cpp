#include "platform/clipboard.h"

#include "platform/clipboard_content.h"
#include "platform/clipboard_dib.h"
#include "platform/picture_file.h"
#include "platform/x11_clipboard.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <memory>

namespace tilvane::platform {

namespace {

// Shown while another program is asked for the clipboard's content, however long it takes.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// What another program holds on the clipboard, read with bounds where Qt's reading has none
// (X11); Tilvane's own content, and every clipboard elsewhere, as Qt reads it. While the other
// program is waited for, clicks and keys aimed at the window are dropped, as after any command
// that kept the window waiting.
class HeldContent {
  public:
    explicit HeldContent(EventPump& events) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard->ownsClipboard()) {
            bounded_ = BoundedX11Clipboard([&events] { events.ProcessCloseRequests(); });
        }
        mime_ = bounded_ ? bounded_.get() : clipboard->mimeData();
    }

    [[nodiscard]] const QMimeData* Mime() const { return mime_; }

  private:
    std::unique_ptr<QMimeData> bounded_;
    const QMimeData* mime_ = nullptr;
};

} // namespace

picture::AreaPicture SystemClipboard::Picture() {
    const WaitCursor waiting;
    const HeldContent held(events_);
    return PictureFromMimeData(held.Mime(), ReadClipboardDib);
}

picture::AreaPicture SystemClipboard::DroppedPicture(const std::vector<std::string>& files) {
    const WaitCursor waiting;
    return PictureFromFiles(files);
}

void SystemClipboard::AddText(const QString& text) {
    const WaitCursor waiting;
    QMimeData* next = [this, &text] {
        const HeldContent held(events_);
        return TextBesideHeldFormats(text, held.Mime(), ReadClipboardDib);
    }();
    QGuiApplication::clipboard()->setMimeData(next);
}

} // namespace tilvane::platform
