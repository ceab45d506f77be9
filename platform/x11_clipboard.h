#pragma once

#include <QMimeData>
#include <functional>
#include <memory>

namespace tilvane::platform {

// Another program's clipboard on X11, read over a connection of Tilvane's own with bounds that
// Qt's reading lacks: the whole read ends within 5 s however the owner answers, a list of
// formats of any length costs one pass over it, and a transfer stops past the largest picture
// file tilvane-convert accepts, held in a temporary file past 64 MiB rather than in memory.
// While it waits, `pump` runs every 50 ms, so the window keeps answering the window manager
// and painting. None when the window does not run on X11, or the X server cannot be reached:
// Qt's own reading serves there.
[[nodiscard]] std::unique_ptr<QMimeData> BoundedX11Clipboard(std::function<void()> pump);

} // namespace tilvane::platform
