#include "platform/char_map_box.h"

#include "platform/style.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tilvane::platform {

namespace {

// The first fixed-pitch family the system has: Courier as the window was laid out for, then the
// ones Windows and Linux ship; else the system's fixed-pitch font. Families are named because
// not every platform falls back from a missing family to a fixed-pitch one (Qt's offscreen
// platform on Windows does not). The char map is plain ASCII, which needs no text shaping:
// skipping it lays the lines out faster when a conversion fills the box.
QFont CharMapFont(double pointSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const char* family : {"Courier", "Courier New", "DejaVu Sans Mono", "Liberation Mono"}) {
        QFont candidate{QString::fromLatin1(family)};
        candidate.setStyleHint(QFont::TypeWriter);
        candidate.setFixedPitch(true);
        if (QFontInfo(candidate).fixedPitch()) {
            font = candidate;
            break;
        }
    }
    font.setPointSizeF(pointSize);
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    return font;
}

} // namespace

void SetUpCharMapBox(QPlainTextEdit& box, double pointSize) {
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setTabChangesFocus(true);
    box.setFont(CharMapFont(pointSize));
    UseFlatScrollBars(box);
}

// Cheaper than setPlainText, which formats the whole document again after inserting it.
void ReplaceText(QPlainTextEdit& box, const QString& text) {
    QTextDocument* document = box.document();
    document->setUndoRedoEnabled(false);
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    all.insertText(text);
    document->setUndoRedoEnabled(true);
    box.moveCursor(QTextCursor::Start);
}

// toPlainText would turn no-break spaces into plain ones.
QString TextWithLineBreaks(const QPlainTextEdit& box, const QString& lineBreak) {
    QStringList lines;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        lines << block.text();
    }
    QString text = lines.join(lineBreak);
    text.replace(QChar::LineSeparator, lineBreak);
    return text;
}

} // namespace tilvane::platform
