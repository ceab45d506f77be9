#pragma once

#include <QString>

class QPlainTextEdit;

namespace tilvane::platform {

// The char map text box: editable, unwrapped, scroll bars both ways, a fixed-pitch font so the
// columns of values line up, and Tab moving on to the next control.
void SetUpCharMapBox(QPlainTextEdit& box, double pointSize);

// Replaces the box's whole text in one edit and shows it from its first line. The replacement
// is no edit of the user's, so it leaves nothing to undo.
void ReplaceText(QPlainTextEdit& box, const QString& text);

// Exactly what the box holds, the user's edits and every no-break space included, its lines
// joined by `lineBreak`.
[[nodiscard]] QString TextWithLineBreaks(const QPlainTextEdit& box, const QString& lineBreak);

} // namespace tilvane::platform
