#pragma once

class QAbstractScrollArea;

namespace tilvane::platform {

// One widget style on every system, so the 17 x 17 spinners always show both arrows.
void UseTilvaneStyle();

// Gives a scroll area the classic flat scroll bars. Fusion fills its grooves with gradients,
// which Qt blends on a pool of threads for bars as tall as the char map box's; repainting them
// when a conversion disables and enables the box cost more than the rest of the conversion.
void UseFlatScrollBars(QAbstractScrollArea& area);

} // namespace tilvane::platform
