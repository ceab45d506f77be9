#pragma once

class QPushButton;

namespace tilvane::platform {

// Makes Enter press the button while it has the focus, as buttons on Windows answer; outside a
// dialog Qt's buttons take Space alone.
void PressWithEnter(QPushButton& button);

} // namespace tilvane::platform
