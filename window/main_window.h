#pragma once

#include "core/tile_selection.h"
#include "picture/area_picture.h"

#include <QWidget>
#include <cstdint>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tilvane::platform {
class ClickableLabel;
class Clipboard;
class EventPump;
class MessageBox;
class PictureArea;
class Spinner;
} // namespace tilvane::platform

namespace tilvane::window {

// The services the window runs on; tests may hand in their own.
struct WindowServices {
    platform::Clipboard& clipboard;
    platform::MessageBox& messageBox;
    platform::EventPump& events;
};

// Tilvane's one window: the picture with its selection marquee, the commands, the four selection
// spinners, the comment option and the char map text. It owns the selection; the conversion
// itself keeps no state.
class frmMain : public QWidget {
    Q_OBJECT

  public:
    static constexpr QSize kClientSize{520, 423};

    explicit frmMain(WindowServices services, QWidget* parent = nullptr);

    [[nodiscard]] const core::TileSelection& Selection() const { return selection_; }

    // One channel of a packed colour, named "R", "RED", "0", "G", "GREEN", "1", "B", "BLUE" or
    // "2" in any case; 0 for any other name.
    [[nodiscard]] std::int32_t UnRGB(const std::int32_t& RGBCol, const QString& Colour) const;

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreatePictureControls();
    void CreateCommandButtons();
    void CreateSelectionControls();
    void CreateTextControls();
    void NameControlsForScreenReaders();
    void SetFocusOrder();
    void ConnectHandlers();
    void CentreOnScreen();

    void Form_Load();
    void vscX_Change(int value);
    void vscY_Change(int value);
    void vscWidth_Change(int value);
    void vscHeight_Change(int value);
    void ShowSelection();

    void cmdPaste_Click();
    void ShowPasted(const picture::AreaPicture& picture);
    [[nodiscard]] bool TakeFileDrag(QEvent* event);
    void cmdClear_Click();
    void cmdCopy_Click();
    void cmdConvert_Click();
    void lblAbout_Click();

    void SetCommandsEnabled(bool enabled);

    WindowServices services_;
    core::TileSelection selection_;
    // Whether the drag over the text box names files of this machine.
    bool boxDragNamesFiles_ = false;

    platform::PictureArea* picCharMap = nullptr;
    QPushButton* cmdPaste = nullptr;
    QPushButton* cmdConvert = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdClear = nullptr;
    QLabel* lblX1 = nullptr;
    QLabel* lblX = nullptr;
    platform::Spinner* vscX = nullptr;
    QLabel* lblY1 = nullptr;
    QLabel* lblY = nullptr;
    platform::Spinner* vscY = nullptr;
    QLabel* lblWidth1 = nullptr;
    QLabel* lblWidth = nullptr;
    platform::Spinner* vscWidth = nullptr;
    QLabel* lblHeight1 = nullptr;
    QLabel* lblHeight = nullptr;
    platform::Spinner* vscHeight = nullptr;
    QCheckBox* chkComment = nullptr;
    QPlainTextEdit* txtCharMap = nullptr;
    platform::ClickableLabel* lblAbout = nullptr;
};

} // namespace tilvane::window
