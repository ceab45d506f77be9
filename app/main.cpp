#include "platform/clipboard.h"
#include "platform/event_pump.h"
#include "platform/message_box.h"
#include "platform/style.h"
#include "platform/wayland_buffers.h"
#include "tilvane_version.h"
#include "window/main_window.h"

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

    tilvane::platform::SystemEventPump events;
    tilvane::platform::SystemClipboard clipboard(events);
    tilvane::platform::SystemMessageBox messageBox;
    tilvane::window::frmMain window({clipboard, messageBox, events});
    window.show();
    return QApplication::exec();
}
