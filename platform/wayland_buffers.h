#pragma once

namespace tilvane::platform {

// Tilvane paints with the processor alone. On Wayland Qt would load the EGL driver for OpenGL
// buffers all the same, some 50 MB that draw nothing here; this keeps Qt to shared-memory
// buffers unless QT_WAYLAND_CLIENT_BUFFER_INTEGRATION asks otherwise. Call before the
// application object is made.
void UseSharedMemoryBuffersOnWayland();

} // namespace tilvane::platform
