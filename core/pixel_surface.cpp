/*
 * Fills a MemorySurface's 256 x 128 pixels with one colour.
 */
#include "core/pixel_surface.h"

namespace tilvane::core {

MemorySurface::MemorySurface(PackedColour fill)
    : pixels_(static_cast<std::size_t>(kWidth) * kHeight, fill) {}

} // namespace tilvane::core
