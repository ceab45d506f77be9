// The paste and convert commands as the user meets them, on the real window and Qt's offscreen
// platform: from the click on Paste to the picture shown, a PNG's bytes on the clipboard; from
// the click on Convert to the char map in the text box with the previews painted, over the whole
// grid with comments on.
#include "platform/clipboard.h"
#include "platform/event_pump.h"
#include "platform/message_box.h"
#include "platform/style.h"
#include "window/main_window.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

QImage FourGreys() {
    const QRgb greys[] = {qRgb(0, 0, 0), qRgb(100, 100, 100), qRgb(180, 180, 180),
                          qRgb(255, 255, 255)};
    QImage picture(256, 128, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, greys[(x * 7 + y * 13) % 4]);
        }
    }
    return picture;
}

// The real window on the real services, shown.
struct ShownWindow {
    ShownWindow() { window.show(); }

    tilvane::platform::SystemEventPump events;
    tilvane::platform::SystemClipboard clipboard{events};
    tilvane::platform::SystemMessageBox messageBox;
    tilvane::window::frmMain window{{clipboard, messageBox, events}};
};

void BM_PasteCommandPng(benchmark::State& state) {
    ShownWindow shown;
    tilvane::window::frmMain& window = shown.window;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    FourGreys().save(&buffer, "PNG");
    auto* content = new QMimeData;
    content->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(content);
    auto* paste = window.findChild<QPushButton*>(QStringLiteral("cmdPaste"));
    QCoreApplication::processEvents();

    for (auto _ : state) {
        paste->click();
        // Paints the picture.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PasteCommandPng)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_ConvertCommandWholeGrid(benchmark::State& state) {
    ShownWindow shown;
    tilvane::window::frmMain& window = shown.window;
    QGuiApplication::clipboard()->setImage(FourGreys());
    window.findChild<QPushButton*>(QStringLiteral("cmdPaste"))->click();
    auto* convert = window.findChild<QPushButton*>(QStringLiteral("cmdConvert"));
    const auto* text = window.findChild<QPlainTextEdit*>(QStringLiteral("txtCharMap"));
    QCoreApplication::processEvents();

    for (auto _ : state) {
        convert->click();
        // Paints the previews and the new text.
        QCoreApplication::processEvents();
    }
    state.counters["text_bytes"] = static_cast<double>(text->toPlainText().size());
}
BENCHMARK(BM_ConvertCommandWholeGrid)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    tilvane::platform::UseTilvaneStyle();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
