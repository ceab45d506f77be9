#include "platform/copied_files.h"
#include "window_test_support.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

using namespace tilvane;
using namespace tilvane::testing;

namespace {

constexpr core::TileSelection kTwoTiles{0, 0, 2, 1};
constexpr Qt::DropActions kCopyOrMove = Qt::CopyAction | Qt::MoveAction;

// What a file manager drags: the files as URIs, and their names as text beside them.
QMimeData* DraggedFiles(const QStringList& paths) {
    auto* mime = new QMimeData;
    QByteArray list;
    for (const QString& path : paths) {
        list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    }
    mime->setData(platform::kUriListFormat, list);
    mime->setText(paths.join(QLatin1Char('\n')));
    return mime;
}

// A drag over the window to `control`'s centre, and a drop there if the window takes it, as the
// system hands them to Qt: the window finds its target as it would for a real drag.
struct Dragged {
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};
Dragged DragAndDrop(const Window& w, const QWidget* control, const QMimeData& mime,
                    Qt::DropActions actions = kCopyOrMove) {
    QWindow* window = w.window->windowHandle();
    const QPoint at = control->mapTo(w.window.get(), control->rect().center());
    const QPlatformDragQtResponse drag = QWindowSystemInterface::handleDrag(
        window, &mime, at, actions, Qt::LeftButton, Qt::NoModifier);
    if (!drag.isAccepted()) {
        QWindowSystemInterface::handleDrag(window, nullptr, at, actions, {}, {});
        return {};
    }
    const QPlatformDropQtResponse drop = QWindowSystemInterface::handleDrop(
        window, &mime, at, actions, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::processEvents();
    return {drop.isAccepted(), drop.acceptedAction()};
}

} // namespace

class FileDropTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QVERIFY(folder_.isValid()); }
    void aPictureFileDroppedAnywhereIsPasted();
    void aDropLeavesTheClipboardAlone();
    void aDropOfNoPictureOnlySaysSo();
    void onlyTheTextBoxTakesDraggedTextAndWebAddresses();
    void aPasteReadsCopiedFilesWhenNoPictureIsThere();

  private:
    QString TwoTilesFile() {
        const QString path = folder_.filePath(QStringLiteral("two tiles.png"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(Encoded(TwoTiles(), "PNG")) < 0) {
            qFatal("cannot write the test's picture");
        }
        return path;
    }

    QTemporaryDir folder_;
};

void FileDropTest::aPictureFileDroppedAnywhereIsPasted() {
    const std::unique_ptr<QMimeData> files(DraggedFiles({TwoTilesFile()}));
    for (const char* control : {"picCharMap", "txtCharMap", "cmdCopy"}) {
        Window w;
        QWidget* target = w.Find<QWidget>(control);
        if (auto* box = qobject_cast<QPlainTextEdit*>(target)) {
            target = box->viewport();
        }
        const Dragged dropped = DragAndDrop(w, target, *files);
        QVERIFY2(dropped.accepted, control);
        // Taken as a copy: a file manager deletes what it moved.
        QCOMPARE(dropped.action, Qt::CopyAction);
        QCOMPARE(w.messageBox.shown, 0);
        // Read through the window's picture source, as a paste is: the one file, once.
        QCOMPARE(w.clipboard.drops.size(), std::size_t{1});
        QCOMPARE(w.clipboard.drops.front().size(), std::size_t{1});
        QVERIFY(w.Find<QPushButton>("cmdConvert")->isEnabled());
        w.Select(kTwoTiles);
        w.Click("cmdConvert");
        QCOMPARE(w.CharMapText(), Unix(kTwoTilesWithComments));
    }
}

void FileDropTest::aDropLeavesTheClipboardAlone() {
    Window w;
    w.clipboard.HoldText(QStringLiteral("kept"));
    const std::unique_ptr<QMimeData> files(DraggedFiles({TwoTilesFile()}));
    QVERIFY(DragAndDrop(w, w.Find<QWidget>("picCharMap"), *files).accepted);
    QCOMPARE(w.clipboard.Content().formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(w.clipboard.Text(), QStringLiteral("kept"));
}

void FileDropTest::aDropOfNoPictureOnlySaysSo() {
    Window w;
    w.PasteSelectConvert(TwoTiles(), kTwoTiles);
    const QString text = folder_.filePath(QStringLiteral("notes.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("no picture") > 0);
    file.close();
    const std::unique_ptr<QMimeData> files(DraggedFiles({text, folder_.path()}));
    QVERIFY(DragAndDrop(w, w.Find<QWidget>("picCharMap"), *files).accepted);
    QCOMPARE(w.messageBox.shown, 1);
    QCOMPARE(w.messageBox.prompt, QStringLiteral("Unable to paste image."));
    // The picture and the text are the ones before.
    QCOMPARE(w.CharMapText(), Unix(kTwoTilesWithComments));
    w.Click("cmdConvert");
    QCOMPARE(w.CharMapText(), Unix(kTwoTilesWithComments));
}

void FileDropTest::onlyTheTextBoxTakesDraggedTextAndWebAddresses() {
    Window w;
    QMimeData text;
    text.setText(QStringLiteral("dropped"));
    QVERIFY(!DragAndDrop(w, w.Find<QWidget>("picCharMap"), text).accepted);
    QCOMPARE(w.messageBox.shown, 0);
    auto* box = w.Find<QPlainTextEdit>("txtCharMap");
    QVERIFY(DragAndDrop(w, box->viewport(), text).accepted);
    QCOMPARE(box->toPlainText(), QStringLiteral("dropped"));
    QVERIFY(!w.Find<QPushButton>("cmdConvert")->isEnabled());
    // A web address dragged from a browser is text to the box; elsewhere it is a list of no
    // file Tilvane reads.
    QMimeData link;
    link.setData(platform::kUriListFormat, "https://example.org/picture.png\r\n");
    link.setText(QStringLiteral(" https://example.org/picture.png"));
    QVERIFY(DragAndDrop(w, box->viewport(), link).accepted);
    QCOMPARE(box->toPlainText(), QStringLiteral("dropped https://example.org/picture.png"));
    QCOMPARE(w.messageBox.shown, 0);
    QVERIFY(DragAndDrop(w, w.Find<QWidget>("picCharMap"), link).accepted);
    QCOMPARE(w.messageBox.prompt, QStringLiteral("Unable to paste image."));
}

void FileDropTest::aPasteReadsCopiedFilesWhenNoPictureIsThere() {
    Window w;
    w.clipboard.Hold(DraggedFiles({TwoTilesFile()}));
    w.Click("cmdPaste");
    w.Select(kTwoTiles);
    w.Click("cmdConvert");
    QCOMPARE(w.CharMapText(), Unix(kTwoTilesWithComments));
    // A picture beside the files comes first, as a browser offers both.
    QImage white(16, 8, QImage::Format_ARGB32);
    white.fill(Qt::white);
    QMimeData* both = DraggedFiles({TwoTilesFile()});
    both->setData(QStringLiteral("image/png"), Encoded(white, "PNG"));
    w.clipboard.Hold(both);
    w.Click("cmdPaste");
    w.Click("cmdConvert");
    QVERIFY(w.CharMapText() != Unix(kTwoTilesWithComments));
}

QTEST_MAIN(FileDropTest)
#include "file_drop_test.moc"
