#pragma once

#include "clipboard.h"
#include "event_pump.h"
#include "main_window.h"
#include "marquee.h"
#include "message_box.h"
#include "picture_area.h"

#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <functional>
#include <memory>

namespace tilvane::testing {

// The real window on the real services, shown.
struct Window {
    platform::SystemClipboard clipboard;
    platform::SystemMessageBox messageBox;
    platform::SystemEventPump events;
    std::unique_ptr<frmMain> window;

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
};

inline constexpr QStyle::SubControl kUpArrow = QStyle::SC_ScrollBarSubLine;
inline constexpr QStyle::SubControl kDownArrow = QStyle::SC_ScrollBarAddLine;

QRect ArrowRect(const QScrollBar* spinner, QStyle::SubControl arrow);

// What a message box showed before the test dismissed it with OK.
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
};

// Puts the mime data on the system clipboard, which takes it over.
void PutOnClipboard(QMimeData* mime);
void PutPictureOnClipboard(const QImage& picture);

// The grey of each of the four shades, with the level a conversion gives it.
QRgb GreyOfLevel(int level);

} // namespace tilvane::testing
