#pragma once

class QAbstractScrollArea;
class QFont;

namespace tilvane::platform {

// One widget style on every system, so the 17 x 17 spinners always show both arrows.
void UseTilvaneStyle();

// A small sans-serif about the size of the classic dialog font the window was laid out for, so
// every caption fits its control; Liberation Sans shares Arial's metrics.
[[nodiscard]] QFont ClassicWindowFont();

// Gives a scroll area the classic flat scroll bars. Fusion fills its grooves with gradients,
// which Qt blends on a pool of threads for bars as tall as the char map box's; repainting them
// when a conversion disables and enables the box cost more than the rest of the conversion.
void UseFlatScrollBars(QAbstractScrollArea& area);

} // namespace tilvane::platform
