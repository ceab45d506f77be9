/*
 * Off Windows, Qt's listed formats name every picture, so there is no bitmap.
 */
#include "platform/clipboard_dib.h"

namespace tilvane::platform {

std::optional<QByteArray> ReadClipboardDib() {
    return std::nullopt;
}

} // namespace tilvane::platform
