#include "platform/x11_clipboard.h"

namespace tilvane::platform {

// Windows and Wayland are read through Qt's own clipboard.
std::unique_ptr<QMimeData> BoundedX11Clipboard(std::function<void()>) {
    return nullptr;
}

} // namespace tilvane::platform
