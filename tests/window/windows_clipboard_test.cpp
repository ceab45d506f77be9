// The Windows clipboard as Windows programs fill it, read through the window's clipboard: a
// bitmap as CF_DIB, as CF_DIBV5 with alpha, and as a CF_BITMAP handle, each taking Tilvane's
// own decoding. Windows only; the picture is put there with the system's own calls.
#include "picture_test_support.h"
#include "platform/argb_qimage.h"
#include "window_test_support.h"

#include <QTest>
#include <cstring>
#include <windows.h>

using namespace tilvane;
using namespace tilvane::testing;

namespace {

// A window of the test's own to own the clipboard: content put there without an owner is
// dropped by Windows.
class ClipboardOwner {
  public:
    ClipboardOwner()
        : window_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                  nullptr)) {}
    ~ClipboardOwner() { DestroyWindow(window_); }
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // Empties the clipboard and puts `data` on it as the one format `format`.
    bool Put(UINT format, HANDLE data) const {
        if (!OpenClipboard(window_)) {
            return false;
        }
        const bool put = EmptyClipboard() && SetClipboardData(format, data) != nullptr;
        CloseClipboard();
        return put;
    }

  private:
    HWND window_;
};

HGLOBAL GlobalCopy(const QByteArray& bytes) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(bytes.size()));
    std::memcpy(GlobalLock(memory), bytes.constData(), static_cast<size_t>(bytes.size()));
    GlobalUnlock(memory);
    return memory;
}

} // namespace

class WindowsClipboardTest : public QObject {
    Q_OBJECT

  private slots:
    void aDibIsPasted();
    void aDibV5KeepsItsAlpha();
    void aBitmapHandleIsPasted();
    void aDamagedDibIsNoPicture();

  private:
    ClipboardOwner owner_;
    platform::SystemEventPump events_;
    platform::SystemClipboard clipboard_{events_};
};

// Blue, then red, top row first.
void WindowsClipboardTest::aDibIsPasted() {
    const QByteArray dib =
        Dib({.width = 2, .height = 1, .bitCount = 24}, {}, QByteArray("\xFF\0\0\0\0\xFF\0\0", 8));
    QVERIFY(owner_.Put(CF_DIB, GlobalCopy(dib)));
    const QImage picture = platform::QImageFromArgb(clipboard_.Picture().Image());
    QCOMPARE(picture.size(), QSize(2, 1));
    QCOMPARE(picture.pixel(0, 0), qRgb(0, 0, 255));
    QCOMPARE(picture.pixel(1, 0), qRgb(255, 0, 0));
}

// As browsers copy a translucent picture: a version 5 header with an alpha mask.
void WindowsClipboardTest::aDibV5KeepsItsAlpha() {
    const QByteArray dib = Dib({.infoSize = 124,
                                .width = 2,
                                .height = -1,
                                .bitCount = 32,
                                .compression = 3,
                                .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
                               {}, LittleEndianWords({0x80102030, 0xFF405060}));
    QVERIFY(owner_.Put(CF_DIBV5, GlobalCopy(dib)));
    const QImage picture = platform::QImageFromArgb(clipboard_.Picture().Image());
    QCOMPARE(picture.size(), QSize(2, 1));
    QCOMPARE(picture.pixel(0, 0), qRgba(0x10, 0x20, 0x30, 0x80));
    QCOMPARE(picture.pixel(1, 0), qRgb(0x40, 0x50, 0x60));
}

// A bitmap handle, which Windows hands to readers as a DIB it makes from the bitmap.
void WindowsClipboardTest::aBitmapHandleIsPasted() {
    const quint32 pixels[] = {0x00102030, 0x00405060, 0x00708090};
    const HBITMAP bitmap = CreateBitmap(3, 1, 1, 32, pixels);
    QVERIFY(bitmap != nullptr);
    QVERIFY(owner_.Put(CF_BITMAP, bitmap));
    const QImage picture = platform::QImageFromArgb(clipboard_.Picture().Image());
    QCOMPARE(picture.size(), QSize(3, 1));
    QCOMPARE(picture.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
    QCOMPARE(picture.pixel(1, 0), qRgb(0x40, 0x50, 0x60));
    QCOMPARE(picture.pixel(2, 0), qRgb(0x70, 0x80, 0x90));
}

// Three rows declared, one held: Qt's own reader would make up the other two.
void WindowsClipboardTest::aDamagedDibIsNoPicture() {
    const QByteArray dib =
        Dib({.width = 1, .height = 3, .bitCount = 24}, {}, QByteArray("\xFF\0\0\0", 4));
    QVERIFY(owner_.Put(CF_DIB, GlobalCopy(dib)));
    QVERIFY(clipboard_.Picture().IsNull());
}

QTEST_MAIN(WindowsClipboardTest)
#include "windows_clipboard_test.moc"
