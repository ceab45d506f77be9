#pragma once

#include <QByteArray>
#include <optional>

namespace tilvane::platform {

// The bytes of the device-independent bitmap on the system clipboard, or none. Windows keeps
// a picture copied by its programs as one (CF_DIBV5, CF_DIB, or a CF_BITMAP handle it hands out
// as CF_DIB), which Qt lists only as a picture it has already decoded with its own reader;
// read here, it takes Tilvane's own decoding and guards. Other systems name every picture's
// bytes in the formats Qt lists, and have none.
[[nodiscard]] std::optional<QByteArray> ReadClipboardDib();

} // namespace tilvane::platform
