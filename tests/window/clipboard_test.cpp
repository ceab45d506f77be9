/*
 * Checks on the real system clipboard that text added through SystemClipboard goes beside a
 * picture already there rather than replacing it. Qt places the two tiles, and Picture must read
 * back the same both before and after two texts are added.
 */
#include "platform/argb_qimage.h"
#include "window_test_support.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace tilvane;
using namespace tilvane::core;
using namespace tilvane::testing;

class ClipboardTest : public QObject {
    Q_OBJECT

  private slots:
    void realClipboardKeepsThePictureBesideCopiedText();
};

void ClipboardTest::realClipboardKeepsThePictureBesideCopiedText() {
    platform::SystemEventPump events;
    platform::SystemClipboard clipboard(events);
    QGuiApplication::clipboard()->setImage(TwoTiles());
    QCOMPARE(platform::QImageFromArgb(clipboard.Picture().Image()), TwoTiles());
    // Two additions in a row: the second must find the picture that the first one kept, not only
    // the one Qt put there.
    clipboard.AddText(QStringLiteral("first"));
    clipboard.AddText(QStringLiteral("second\r\n"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("second\r\n"));
    QCOMPARE(platform::QImageFromArgb(clipboard.Picture().Image()), TwoTiles());
    // The wait cursor shown while the clipboard is read is gone again.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
