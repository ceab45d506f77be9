#include "platform/clipboard.h"

#include "picture/clipboard_content.h"
#include "platform/clipboard_dib.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>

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

} // namespace

picture::AreaPicture SystemClipboard::Picture() {
    const WaitCursor waiting;
    return picture::PictureFromMimeData(QGuiApplication::clipboard()->mimeData(), ReadClipboardDib);
}

void SystemClipboard::AddText(const QString& text) {
    const WaitCursor waiting;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(
        picture::TextBesideHeldFormats(text, clipboard->mimeData(), ReadClipboardDib));
}

} // namespace tilvane::platform
