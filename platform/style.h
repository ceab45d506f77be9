#pragma once

namespace tilvane::platform {

// One widget style on every system, so the 17 x 17 spinners always show both arrows.
void UseTilvaneStyle();

} // namespace tilvane::platform
