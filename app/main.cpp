#include "clipboard.h"
#include "event_pump.h"
#include "main_window.h"
#include "message_box.h"
#include "style.h"
#include "tilvane_version.h"
#include "wayland_buffers.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    tilvane::platform::UseSharedMemoryBuffersOnWayland();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tilvane"));
    QApplication::setApplicationVersion(QString::fromLatin1(tilvane::kVersion));
    // Ties the window to its menu entry and icon: the Wayland app id, and the name desktops match
    // windows to launchers by.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tilvane.Tilvane"));
    tilvane::platform::UseTilvaneStyle();

    tilvane::platform::SystemClipboard clipboard;
    tilvane::platform::SystemMessageBox messageBox;
    tilvane::platform::SystemEventPump events;
    tilvane::frmMain window({clipboard, messageBox, events});
    window.show();
    return QApplication::exec();
}
