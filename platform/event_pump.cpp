#include "event_pump.h"

#include <QCoreApplication>

namespace tilvane::platform {

void SystemEventPump::ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

} // namespace tilvane::platform
