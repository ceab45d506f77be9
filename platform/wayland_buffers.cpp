#include "platform/wayland_buffers.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace tilvane::platform {

namespace {

constexpr char kBufferIntegration[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";

QtMessageHandler previousHandler = nullptr;

// Qt reports the integration it was told not to load as a failure, in two lines; they say
// nothing the user needs, and every other message goes on as before.
void SkipBufferIntegrationNotice(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
    const bool aboutBuffers =
        qstrcmp(context.category, "qt.qpa.wayland") == 0 &&
        (message.startsWith(QLatin1String("Failed to load client buffer integration")) ||
         message.startsWith(QLatin1String("Available client buffer integrations")));
    if (!aboutBuffers && previousHandler != nullptr) {
        previousHandler(type, context, message);
    }
}

} // namespace

void UseSharedMemoryBuffersOnWayland() {
    if (qEnvironmentVariableIsSet(kBufferIntegration)) {
        return;
    }
    qputenv(kBufferIntegration, "none");
    previousHandler = qInstallMessageHandler(SkipBufferIntegrationNotice);
}

} // namespace tilvane::platform
