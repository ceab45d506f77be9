#include "platform/clipboard_dib.h"

#include <QScopeGuard>
#include <windows.h>

namespace tilvane::platform {

namespace {

// The bitmap format to ask for: the first the clipboard lists, as the copying program offered
// it before Windows added the others it can make from it. A CF_BITMAP handle is asked for as
// CF_DIB.
std::optional<UINT> OfferedDibFormat() {
    for (UINT format = EnumClipboardFormats(0); format != 0;
         format = EnumClipboardFormats(format)) {
        if (format == CF_DIBV5 || format == CF_DIB) {
            return format;
        }
        if (format == CF_BITMAP) {
            return CF_DIB;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> ReadClipboardDib() {
    if (!OpenClipboard(nullptr)) {
        return std::nullopt;
    }
    const auto close = qScopeGuard([] { CloseClipboard(); });
    const std::optional<UINT> format = OfferedDibFormat();
    if (!format) {
        return std::nullopt;
    }
    const HANDLE memory = GetClipboardData(*format);
    const void* bytes = memory != nullptr ? GlobalLock(memory) : nullptr;
    if (bytes == nullptr) {
        return std::nullopt;
    }
    const auto unlock = qScopeGuard([memory] { GlobalUnlock(memory); });
    return QByteArray(static_cast<const char*>(bytes), static_cast<qsizetype>(GlobalSize(memory)));
}

} // namespace tilvane::platform
