#include "core/shade_classifier.h"

namespace tilvane::core {

// Every preview red, read back from the picture area, falls in level 0. Converting the same area
// twice without repainting it therefore yields nothing but 0x0000; the window relies on showing
// the picture again before it converts.
static_assert(ClassifyShade(kPreviewLevel0).level == ShadeLevel::Level0);
static_assert(ClassifyShade(kPreviewLevel1).level == ShadeLevel::Level0);
static_assert(ClassifyShade(kPreviewLevel2).level == ShadeLevel::Level0);
static_assert(ClassifyShade(kPreviewLevel3).level == ShadeLevel::Level0);

} // namespace tilvane::core
