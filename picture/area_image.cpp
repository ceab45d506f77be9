/*
 * Builds a picture area's pixels: the background fills the grid, and the picture is composited
 * over it. The background is the desktop colour on Windows and teal elsewhere.
 */
#include "picture/area_image.h"

#include "core/compositing.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tilvane::picture {

core::Argb AreaBackground() {
#ifdef _WIN32
    const COLORREF colour = GetSysColor(COLOR_DESKTOP);
    return core::OpaqueArgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
#else
    return kDesktopTeal;
#endif
}

ArgbImage AreaImage(const AreaPicture& picture, core::Argb background, core::TileGrid grid) {
    // The alpha is forced to full, so the area is opaque even for a background given with partial
    // alpha.
    const core::Argb opaqueBackground = background | 0xFF000000u;
    ArgbImage area(grid.columns * core::kTileEdge, grid.rows * core::kTileEdge, opaqueBackground);
    if (!picture.IsNull()) {
        core::CompositeOntoArea(picture.Image().Rows(), opaqueBackground, area.Rows());
    }
    return area;
}

} // namespace tilvane::picture
