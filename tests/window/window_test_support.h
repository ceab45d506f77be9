#pragma once

#include "picture_test_support.h"
#include "platform/clipboard.h"
#include "platform/event_pump.h"
#include "platform/marquee.h"
#include "platform/message_box.h"
#include "platform/picture_area.h"
#include "window/main_window.h"

#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <memory>

namespace tilvane::testing {

// A clipboard of the test's own. It holds mime data as the system clipboard would and finds
// its picture, and keeps formats beside copied text, by the same rules as the real one; dropped
// files are read as the real one reads them, and their names kept.
class FakeClipboard final : public platform::Clipboard {
  public:
    FakeClipboard();
    ~FakeClipboard() override;

    // Takes the mime data over.
    void Hold(QMimeData* content);
    void HoldPicture(const QImage& picture);
    void HoldText(const QString& text);
    [[nodiscard]] const QMimeData& Content() const { return *content_; }
    [[nodiscard]] QString Text() const { return content_->text(); }

    picture::AreaPicture Picture() override;
    picture::AreaPicture DroppedPicture(const std::vector<std::string>& files) override;
    void AddText(const QString& text) override;

    // The files of each drop, in order.
    std::vector<std::vector<std::string>> drops;

  private:
    std::unique_ptr<QMimeData> content_;
};

// What the window asked a message box to show, without showing one.
class FakeMessageBox final : public platform::MessageBox {
  public:
    int shown = 0;
    QString title;
    QString prompt;

    void Inform(const QString& title, const QString& prompt) override;
};

// The real window on fake clipboard and message box, shown.
struct Window {
    FakeClipboard clipboard;
    FakeMessageBox messageBox;
    platform::SystemEventPump events;
    std::unique_ptr<window::frmMain> window;

    Window();
    explicit Window(platform::EventPump& pump);

    template <typename Control> Control* Find(const char* name) const {
        auto* control = window->findChild<Control*>(QLatin1String(name));
        if (control == nullptr) {
            qFatal("no control named %s", name);
        }
        return control;
    }

    void Click(const char* buttonName) const;
    // Clicks the spinner's up or down arrow with the mouse, where the style draws it.
    void ClickArrow(const char* spinnerName, QStyle::SubControl arrow) const;
    // Sets the selection through the spinners: position first, then size.
    void Select(const core::TileSelection& selection) const;
    // The opening most tests share: the picture pasted, the selection made, converted.
    void PasteSelectConvert(const QImage& picture, const core::TileSelection& selection,
                            bool comments = true);
    [[nodiscard]] QString CharMapText() const;
    // Types into the char map box where the cursor is moved to; returns the box's text.
    QString TypeIntoCharMap(const char* typed, QTextCursor::MoveOperation at) const;
};

// Text as the char map box holds it: each line break one LF.
inline QString Unix(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

inline constexpr core::TileSelection kWholeGrid{0, 0, core::kGridColumns, core::kGridRows};
inline constexpr QStyle::SubControl kUpArrow = QStyle::SC_ScrollBarSubLine;
inline constexpr QStyle::SubControl kDownArrow = QStyle::SC_ScrollBarAddLine;

QRect ArrowRect(const QScrollBar* spinner, QStyle::SubControl arrow);

// What a real message box showed before the test dismissed it with OK.
struct ShownMessage {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs the action; answers the first modal message box it opens with OK and reports it.
ShownMessage AnswerMessageBox(const std::function<void()>& action);

// An event pump that runs a probe where pending events would be processed.
class ProbingEventPump final : public platform::EventPump {
  public:
    std::function<void()> probe;
    void ProcessPendingEvents() override;
    void ProcessCloseRequests() override {}
};

} // namespace tilvane::testing
