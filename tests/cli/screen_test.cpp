#include "cli_test_support.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <array>

using namespace tilvane::testing;

namespace {

using Rows = std::array<quint16, 8>;

// The four greys that convert to levels 0-3 and that --reverse --greys draws.
constexpr QRgb kGreys[] = {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF};

// Tiles worked out by hand. A: not symmetric either way (row r is 0x0123 + r). Its mirrors, by
// the rules: left to right each row's eight 2-bit fields reverse (0x0123 -> 0xC840, 0x0124 ->
// 0x1840 ...), top to bottom the rows reverse. S: symmetric left to right only. B: all level 3.
constexpr Rows kA{0x0123, 0x0124, 0x0125, 0x0126, 0x0127, 0x0128, 0x0129, 0x012A};
constexpr Rows kHA{0xC840, 0x1840, 0x5840, 0x9840, 0xD840, 0x2840, 0x6840, 0xA840};
constexpr Rows kVA{0x012A, 0x0129, 0x0128, 0x0127, 0x0126, 0x0125, 0x0124, 0x0123};
constexpr Rows kHVA{0xA840, 0x6840, 0x2840, 0xD840, 0x9840, 0x5840, 0x1840, 0xC840};
constexpr Rows kS{0x0000, 0x8002, 0x4001, 0xC003, 0x0000, 0x8002, 0x4001, 0x1004};
constexpr Rows kVS{0x1004, 0x4001, 0x8002, 0x0000, 0xC003, 0x4001, 0x8002, 0x0000};
constexpr Rows kB{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

void DrawTile(QImage& picture, int column, int row, const Rows& rows) {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            picture.setPixel(column * 8 + x, row * 8 + y, kGreys[(rows[y] >> (2 * x)) & 3]);
        }
    }
}

// A screen of tiles, row by row, drawn in the four greys.
QImage Screen(const QList<QList<Rows>>& tiles) {
    QImage picture(static_cast<int>(tiles.front().size()) * 8, static_cast<int>(tiles.size()) * 8,
                   QImage::Format_RGB32);
    for (int row = 0; row < tiles.size(); ++row) {
        for (int column = 0; column < tiles[row].size(); ++column) {
            DrawTile(picture, column, row, tiles[row][column]);
        }
    }
    return picture;
}

QByteArray TileLine(const Rows& rows, bool last, int number) {
    QByteArray line = "   ";
    for (int r = 0; r < 8; ++r) {
        line += " 0x" + QByteArray::number(rows[r], 16).toUpper().rightJustified(4, '0');
        line += (r < 7 || !last) ? "," : (number >= 0 ? " " : "");
    }
    return number >= 0 ? line + " // Char " + QByteArray::number(number) : line;
}

// A char map text as the writer's rules give it, each tile a line.
QByteArray CharMapText(const QList<Rows>& tiles, bool comments = true,
                       const QByteArray& lineBreak = "\r\n", const QByteArray& name = "chCharMap") {
    QByteArray text = "static HWORD " + name + "[] = {" + lineBreak;
    for (int i = 0; i < tiles.size(); ++i) {
        text += TileLine(tiles[i], i + 1 == tiles.size(), comments ? i : -1) + lineBreak;
    }
    return text + "};";
}

QByteArray Words(const QList<quint16>& words) {
    QByteArray bytes;
    for (const quint16 word : words) {
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    return bytes;
}

// The options a round of a round-trip test writes with, and those it reads back with: C,
// assembler and bare words in turn; the way back tells C from assembler by itself.
struct RoundFormat {
    QStringList write;
    QStringList readBack;
};

RoundFormat FormatOfRound(int round) {
    const char* const kFormats[] = {"c", "asm", "bin"};
    const QString word = QLatin1String(kFormats[round % 3]);
    const QStringList format = {QStringLiteral("--format"), word};
    return {format, word == QLatin1String("bin") ? format : QStringList()};
}

// The fixture screen, 5 x 2 tiles: repeats, each mirror of A, a tie (vS matches S mirrored
// vertically and both ways: vertical wins), and B, equal to all its mirrors.
const QList<QList<Rows>> kFixture = {{kA, kB, kA, kHA, kS}, {kVA, kHVA, kB, kVS, kB}};

} // namespace

class ScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void binaryWordsAreTheSameValues();
    void theMapHoldsCharNumbersUpTo2047();
    void aFailedScreenRunWritesNoFile();
    void anyWholeGridTextComesBackFromItsGreyPicture();
    void anyGreyScreenComesBackThroughUniqueTilesAndItsMap();
    void screensOfAnyAreaComeBack();
    void spriteSheetsComeBackInTheirOrder();
    void aScreenDrawnInItsOwnColoursComesBack_data();
    void aScreenDrawnInItsOwnColoursComesBack();
    void thePreviewShowsTheWholeArea_data();
    void thePreviewShowsTheWholeArea();
    void severalScreensComeBackThroughOneCharSet();
    void theWayBackWritesItsColoursAsAPalette();
    void coloursByBrightnessAreTheColoursNamedInThatOrder();

  private:
    [[nodiscard]] QString In(const QString& name) const { return folder_.filePath(name); }
    [[nodiscard]] QByteArray Contents(const QString& name) const;
    void Write(const QString& name, const QByteArray& bytes) const;
    void ScreenComesBack(QRandomGenerator& random, int round, int columns, int rows,
                         int oneInRandom, const QStringList& area, QSize object = {1, 1},
                         bool columnMajor = false) const;

    QTemporaryDir folder_;
};

QByteArray ScreenTest::Contents(const QString& name) const {
    QFile file(In(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void ScreenTest::Write(const QString& name, const QByteArray& bytes) const {
    QFile file(In(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write the test's own file");
    }
}

void ScreenTest::initTestCase() {
    QVERIFY(folder_.isValid());
    QVERIFY(Screen(kFixture).save(In(QStringLiteral("screen.png"))));
}

void ScreenTest::binaryWordsAreTheSameValues() {
    const Run run =
        RunConvert({QStringLiteral("-t"), QStringLiteral("0,0,5,2"), QStringLiteral("-u"),
                    QStringLiteral("--flips"), QStringLiteral("--format"), QStringLiteral("bin"),
                    QStringLiteral("--palette"), QStringLiteral("2"), QStringLiteral("-m"),
                    In(QStringLiteral("map.bin")), QStringLiteral("-o"),
                    In(QStringLiteral("chars.bin")), In(QStringLiteral("screen.png"))});
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QList<quint16> rows;
    for (const Rows& tile : {kA, kB, kS}) {
        rows += QList<quint16>(tile.begin(), tile.end());
    }
    QCOMPARE(Contents(QStringLiteral("chars.bin")), Words(rows));
    QCOMPARE(Contents(QStringLiteral("map.bin")), Words({0x8000, 0x8001, 0x8000, 0xA000, 0x8002,
                                                         0x9000, 0xB000, 0x8001, 0x9002, 0x8001}));
}

// Ten tiles, three distinct with flips: base 2045 needs chars up to 2047, base 2046 one more.
void ScreenTest::theMapHoldsCharNumbersUpTo2047() {
    const QStringList screen = {QStringLiteral("-t"),
                                QStringLiteral("0,0,5,2"),
                                QStringLiteral("-u"),
                                QStringLiteral("--flips"),
                                QStringLiteral("-m"),
                                In(QStringLiteral("limit.h")),
                                In(QStringLiteral("screen.png"))};
    QCOMPARE(
        RunConvert(screen + QStringList{QStringLiteral("--base"), QStringLiteral("2045")}).exitCode,
        0);
    QFile::remove(In(QStringLiteral("limit.h")));
    const Run past =
        RunConvert(screen + QStringList{QStringLiteral("--base"), QStringLiteral("2046")});
    QCOMPARE(past.exitCode, 1);
    QVERIFY2(past.standardError.contains(QStringLiteral("up to 2048")),
             qPrintable(past.standardError));
    QCOMPARE(past.standardOutput, QByteArray());
    QVERIFY(!QFile::exists(In(QStringLiteral("limit.h"))));
}

void ScreenTest::aFailedScreenRunWritesNoFile() {
    Write(QStringLiteral("kept_map.h"), "mine");
    const Run run =
        RunConvert({QStringLiteral("-u"), QStringLiteral("-m"), In(QStringLiteral("kept_map.h")),
                    QStringLiteral("-o"), In(QStringLiteral("missing/chars.h")),
                    In(QStringLiteral("screen.png"))});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(Contents(QStringLiteral("kept_map.h")), QByteArray("mine"));
}

// Whole-grid texts of random tiles: drawn in greys and converted with the options they were
// written with, they come back byte for byte.
void ScreenTest::anyWholeGridTextComesBackFromItsGreyPicture() {
    QRandomGenerator random(20021213);
    for (int round = 0; round < 4; ++round) {
        QList<Rows> tiles;
        for (int i = 0; i < 512; ++i) {
            Rows rows;
            for (quint16& row : rows) {
                row = static_cast<quint16>(random.bounded(0x10000));
            }
            tiles << rows;
        }
        const bool comments = round % 2 == 0;
        const QByteArray lineBreak = round < 2 ? "\r\n" : "\n";
        const QByteArray text = CharMapText(tiles, comments, lineBreak, "grid");
        Write(QStringLiteral("grid.h"), text);
        const Run drawn = RunConvert({QStringLiteral("--reverse"), In(QStringLiteral("grid.h")),
                                      QStringLiteral("--greys"), QStringLiteral("-o"),
                                      In(QStringLiteral("grid.png"))});
        QVERIFY2(drawn.exitCode == 0, qPrintable(drawn.standardError));
        QStringList options = {QStringLiteral("-n"), QStringLiteral("grid"),
                               In(QStringLiteral("grid.png"))};
        if (!comments) {
            options << QStringLiteral("--no-comments");
        }
        if (lineBreak == "\n") {
            options << QStringLiteral("--lf");
        }
        const Run back = RunConvert(options);
        QVERIFY2(back.exitCode == 0, qPrintable(back.standardError));
        QCOMPARE(back.standardOutput, text);
    }
}

// Random screens made of a few tiles and their mirrors, at random places, sizes, bases, palettes
// and formats (C, assembler, words): unique tiles with flips and the map, drawn back, give the
// screen pixel for pixel.
// A random screen of `columns` x `rows` tiles, made of the alphabet's tiles and, one tile in
// `oneInRandom`, tiles of random rows; converted at a random selection, base, palette and format
// with the area options given, then drawn back with its map: the selection pixel for pixel.
void ScreenTest::ScreenComesBack(QRandomGenerator& random, int round, int columns, int rows,
                                 int oneInRandom, const QStringList& area, QSize object,
                                 bool columnMajor) const {
    const QList<Rows> alphabet = {kA, kHA, kVA, kHVA, kS, kVS, kB, Rows{}};
    QList<QList<Rows>> tiles(rows, QList<Rows>(columns));
    for (auto& row : tiles) {
        for (Rows& tile : row) {
            tile = alphabet[random.bounded(static_cast<int>(alphabet.size()))];
            if (random.bounded(oneInRandom) == 0) {
                for (quint16& value : tile) {
                    value = static_cast<quint16>(random.bounded(0x10000));
                }
            }
        }
    }
    const QImage screen = Screen(tiles);
    QVERIFY(screen.save(In(QStringLiteral("random.png"))));
    // A selection of whole objects.
    const int x = random.bounded(columns - object.width() + 1);
    const int y = random.bounded(rows - object.height() + 1);
    const int width = object.width() * (1 + random.bounded((columns - x) / object.width()));
    const int height = object.height() * (1 + random.bounded((rows - y) / object.height()));
    QStringList order;
    if (object != QSize(1, 1)) {
        order << QStringLiteral("--object")
              << QStringLiteral("%1x%2").arg(object.width()).arg(object.height());
    }
    if (columnMajor) {
        order << QStringLiteral("--column-major");
    }
    const int base = random.bounded(1000);
    const int palette = random.bounded(4);
    const auto [format, readBack] = FormatOfRound(round);
    const Run forward = RunConvert(
        area +
        QStringList{QStringLiteral("-t"),
                    QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(width).arg(height),
                    QStringLiteral("-u"), QStringLiteral("--flips"), QStringLiteral("-m"),
                    In(QStringLiteral("random.map")), QStringLiteral("--base"),
                    QString::number(base), QStringLiteral("--palette"), QString::number(palette),
                    QStringLiteral("-o"), In(QStringLiteral("random.chars")),
                    In(QStringLiteral("random.png"))} +
        format + order);
    QVERIFY2(forward.exitCode == 0, qPrintable(forward.standardError));
    const Run back = RunConvert(
        QStringList{QStringLiteral("--reverse"), In(QStringLiteral("random.chars")),
                    QStringLiteral("--map"), In(QStringLiteral("random.map")),
                    QStringLiteral("--base"), QString::number(base), QStringLiteral("--columns"),
                    QString::number(width), QStringLiteral("--greys"), QStringLiteral("-o"),
                    In(QStringLiteral("random_back.png"))} +
        readBack + order);
    QVERIFY2(back.exitCode == 0, qPrintable(back.standardError));
    const QImage drawn(In(QStringLiteral("random_back.png")));
    QCOMPARE(drawn.convertToFormat(QImage::Format_RGB32),
             screen.copy(x * 8, y * 8, width * 8, height * 8));
    // The drawing's palette indices are the shades: read by them, it gives the same chars and map.
    const Run again = RunConvert(
        QStringList{QStringLiteral("--area"), QStringLiteral("picture"),
                    QStringLiteral("--colours"), QStringLiteral("indexed"), QStringLiteral("-u"),
                    QStringLiteral("--flips"), QStringLiteral("-m"),
                    In(QStringLiteral("again.map")), QStringLiteral("--base"),
                    QString::number(base), QStringLiteral("--palette"), QString::number(palette),
                    QStringLiteral("-o"), In(QStringLiteral("again.chars")),
                    In(QStringLiteral("random_back.png"))} +
        format + order);
    QVERIFY2(again.exitCode == 0, qPrintable(again.standardError));
    QCOMPARE(Contents(QStringLiteral("again.chars")), Contents(QStringLiteral("random.chars")));
    QCOMPARE(Contents(QStringLiteral("again.map")), Contents(QStringLiteral("random.map")));
}

void ScreenTest::anyGreyScreenComesBackThroughUniqueTilesAndItsMap() {
    QRandomGenerator random(7);
    for (int round = 0; round < 12; ++round) {
        ScreenComesBack(random, round, 32, 16, 4, {});
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

// The same on areas larger than the window's and not square, given as WxH or as the
// picture's own size.
void ScreenTest::screensOfAnyAreaComeBack() {
    QRandomGenerator random(28);
    for (int round = 0; round < 9; ++round) {
        const int columns = 33 + random.bounded(60);
        int rows = 17 + random.bounded(40);
        rows += rows == columns ? 1 : 0;
        const QStringList area =
            round % 2 == 0 ? QStringList{QStringLiteral("--area"), QStringLiteral("picture")}
                           : QStringList{QStringLiteral("--area"),
                                         QStringLiteral("%1x%2").arg(columns * 8).arg(rows * 8)};
        ScreenComesBack(random, round, columns, rows, 16, area);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

// Random sheets converted in objects and columns: drawn back in the same order, --columns as
// wide as the selection, they give the selection pixel for pixel.
void ScreenTest::spriteSheetsComeBackInTheirOrder() {
    QRandomGenerator random(29);
    const QSize objects[] = {{1, 2}, {2, 2}, {2, 1}, {3, 2}, {1, 1}};
    for (int round = 0; round < 10; ++round) {
        const QSize object = objects[round % std::size(objects)];
        const bool columnMajor = round % 3 != 0;
        ScreenComesBack(random, round, 12 + random.bounded(20), 6 + random.bounded(10), 8, {},
                        object, columnMajor);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

void ScreenTest::aScreenDrawnInItsOwnColoursComesBack_data() {
    QTest::addColumn<QStringList>("drawnIn");
    QTest::addColumn<QString>("colours");
    QTest::newRow("the preview's reds, as --reverse draws by default")
        << QStringList{} << QStringLiteral("reds");
    QTest::newRow("four colours of an artist's palette")
        << QStringList{QStringLiteral("--colours"), QStringLiteral("1A2B3C,FF8000,00FF7F,7F00FF")}
        << QStringLiteral("1A2B3C,FF8000,00FF7F,7F00FF");
    // The way back writes a palette PNG whose indices are the shades.
    QTest::newRow("the palette's indices, read back as they are")
        << QStringList{QStringLiteral("--colours"), QStringLiteral("1A2B3C,FF8000,00FF7F,7F00FF")}
        << QStringLiteral("indexed");
}

// The chars and map of the fixture screen, drawn back in colours of their own and read again by
// the same colours, are the chars and map again, byte for byte.
void ScreenTest::aScreenDrawnInItsOwnColoursComesBack() {
    QFETCH(QStringList, drawnIn);
    QFETCH(QString, colours);
    QVERIFY(Screen(kFixture).save(In(QStringLiteral("fixture.png"))));
    const QStringList forward = {QStringLiteral("-t"), QStringLiteral("0,0,5,2"),
                                 QStringLiteral("-u"), QStringLiteral("--flips"),
                                 QStringLiteral("-m")};
    const Run first = RunConvert(
        forward + QStringList{In(QStringLiteral("first.map")), QStringLiteral("-o"),
                              In(QStringLiteral("first.h")), In(QStringLiteral("fixture.png"))});
    QVERIFY2(first.exitCode == 0, qPrintable(first.standardError));
    const Run drawn =
        RunConvert(QStringList{QStringLiteral("--reverse"), In(QStringLiteral("first.h")),
                               QStringLiteral("--map"), In(QStringLiteral("first.map")),
                               QStringLiteral("--columns"), QStringLiteral("5"),
                               QStringLiteral("-o"), In(QStringLiteral("drawn.png"))} +
                   drawnIn);
    QVERIFY2(drawn.exitCode == 0, qPrintable(drawn.standardError));
    const Run again =
        RunConvert(QStringList{QStringLiteral("--colours"), colours} + forward +
                   QStringList{In(QStringLiteral("again.map")), QStringLiteral("-o"),
                               In(QStringLiteral("again.h")), In(QStringLiteral("drawn.png"))});
    QVERIFY2(again.exitCode == 0, qPrintable(again.standardError));
    const auto contents = [this](const char* name) {
        QFile file(In(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QCOMPARE(contents("again.h"), contents("first.h"));
    QCOMPARE(contents("again.map"), contents("first.map"));
}

void ScreenTest::thePreviewShowsTheWholeArea_data() {
    QTest::addColumn<QSize>("area");
    QTest::newRow("a small area, written as the window's") << QSize(40, 24);
    QTest::newRow("an area past 16 times the window's, written as 2-bit indices")
        << QSize(1040, 528);
}

// A 24 x 16 screen on a larger area: the preview shows every pixel of the area in the red of its
// level, worked from the tiles' rows; past the screen the teal background, level 1.
void ScreenTest::thePreviewShowsTheWholeArea() {
    QFETCH(QSize, area);
    const QList<QList<Rows>> tiles = {{kA, kB, kS}, {kHA, kVA, Rows{}}};
    QVERIFY(Screen(tiles).save(In(QStringLiteral("small.png"))));
    const Run run = RunConvert(
        {QStringLiteral("--area"), QStringLiteral("%1x%2").arg(area.width()).arg(area.height()),
         QStringLiteral("-p"), In(QStringLiteral("area.png")), QStringLiteral("-o"),
         In(QStringLiteral("small.h")), In(QStringLiteral("small.png"))});
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    constexpr QRgb kReds[] = {qRgb(64, 0, 0), qRgb(128, 0, 0), qRgb(192, 0, 0), qRgb(255, 0, 0)};
    QImage expected(area, QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const int column = x / 8;
            const int row = y / 8;
            const bool onScreen = column < 3 && row < 2;
            const int level = onScreen ? (tiles[row][column][y % 8] >> (2 * (x % 8))) & 3 : 1;
            expected.setPixel(x, y, kReds[level]);
        }
    }
    const QImage preview(In(QStringLiteral("area.png")));
    QCOMPARE(preview.size(), area);
    QVERIFY(preview.convertToFormat(QImage::Format_RGB32) == expected);
}

// Random screens that share tiles, made one char set at a random selection, base and format:
// each picture's map, drawn back with the one char set, gives that screen pixel for pixel.
void ScreenTest::severalScreensComeBackThroughOneCharSet() {
    QRandomGenerator random(2212);
    const QList<Rows> alphabet = {kA, kHA, kVA, kHVA, kS, kVS, kB, Rows{}};
    for (int round = 0; round < 6; ++round) {
        const int x = random.bounded(32);
        const int y = random.bounded(16);
        const int width = 1 + random.bounded(32 - x);
        const int height = 1 + random.bounded(16 - y);
        const int base = random.bounded(1500);
        QList<QImage> screens;
        QStringList pictures;
        for (int picture = 0; picture < 3; ++picture) {
            QList<QList<Rows>> tiles(16, QList<Rows>(32));
            for (auto& row : tiles) {
                for (Rows& tile : row) {
                    tile = alphabet[random.bounded(static_cast<int>(alphabet.size()))];
                }
            }
            screens << Screen(tiles);
            pictures << In(QStringLiteral("level%1.png").arg(picture));
            QVERIFY(screens.back().save(pictures.back()));
        }
        const auto [format, readBack] = FormatOfRound(round);
        const Run forward = RunConvert(
            QStringList{QStringLiteral("-t"),
                        QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(width).arg(height),
                        QStringLiteral("-u"), QStringLiteral("--flips"), QStringLiteral("-m"),
                        In(QStringLiteral("%s.map")), QStringLiteral("--base"),
                        QString::number(base), QStringLiteral("-o"),
                        In(QStringLiteral("level.chars"))} +
            format + pictures);
        QVERIFY2(forward.exitCode == 0, qPrintable(forward.standardError));
        for (int picture = 0; picture < 3; ++picture) {
            const Run back = RunConvert(
                QStringList{QStringLiteral("--reverse"), In(QStringLiteral("level.chars")),
                            QStringLiteral("--map"), In(QStringLiteral("level%1.map").arg(picture)),
                            QStringLiteral("--base"), QString::number(base),
                            QStringLiteral("--columns"), QString::number(width),
                            QStringLiteral("--greys"), QStringLiteral("-o"),
                            In(QStringLiteral("level_back.png"))} +
                readBack);
            QVERIFY2(back.exitCode == 0, qPrintable(back.standardError));
            const QImage drawn(In(QStringLiteral("level_back.png")));
            QCOMPARE(drawn.convertToFormat(QImage::Format_RGB32),
                     screens[picture].copy(x * 8, y * 8, width * 8, height * 8));
        }
    }
}

// --reverse writes a palette PNG whose indices are the shades, so an editor keeps them: its
// palette the colours drawn in, and a see-through fifth entry where cells pass the last char.
void ScreenTest::theWayBackWritesItsColoursAsAPalette() {
    // Three chars: all shade 0; all shade 3; each row 0xE4E4, whose pixels, two bits each from
    // the lowest, are the shades 0, 1, 2, 3, 0, 1, 2, 3.
    Write(QStringLiteral("three.h"),
          "static HWORD chCharMap[] = {\n"
          "0,0,0,0,0,0,0,0,\n"
          "0xFFFF,0xFFFF,0xFFFF,0xFFFF,0xFFFF,0xFFFF,0xFFFF,0xFFFF,\n"
          "0xE4E4,0xE4E4,0xE4E4,0xE4E4,0xE4E4,0xE4E4,0xE4E4,0xE4E4\n};\n");
    const Run drawn =
        RunConvert({QStringLiteral("--reverse"), In(QStringLiteral("three.h")),
                    QStringLiteral("--columns"), QStringLiteral("2"), QStringLiteral("--colours"),
                    QStringLiteral("1A2B3C,FF8000,00FF7F,7F00FF"), QStringLiteral("-o"),
                    In(QStringLiteral("three.png"))});
    QVERIFY2(drawn.exitCode == 0, qPrintable(drawn.standardError));
    const QImage picture(In(QStringLiteral("three.png")));
    QCOMPARE(picture.format(), QImage::Format_Indexed8);
    QCOMPARE(picture.colorTable(),
             (QList<QRgb>{0xFF1A2B3C, 0xFFFF8000, 0xFF00FF7F, 0xFF7F00FF, 0x00000000}));
    QCOMPARE(picture.size(), QSize(16, 16));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            QCOMPARE(picture.pixelIndex(x, y), 0);
            QCOMPARE(picture.pixelIndex(8 + x, y), 3);
            QCOMPARE(picture.pixelIndex(x, 8 + y), x % 4);
            QCOMPARE(picture.pixelIndex(8 + x, 8 + y), 4);
        }
    }
}

// --colours auto on screens of four random colours gives the bytes --colours gives when it names
// them darkest first, by luma 2126 R + 7152 G + 722 B worked out here; read in one pass, or
// looked at first where a preview is drawn as the rows come.
void ScreenTest::coloursByBrightnessAreTheColoursNamedInThatOrder() {
    QRandomGenerator random(1214);
    for (int round = 0; round < 4; ++round) {
        QList<QRgb> colours;
        while (colours.size() < 4) {
            const QRgb colour = 0xFF000000u | (random.generate() & 0xFFFFFFu);
            if (!colours.contains(colour)) {
                colours.append(colour);
            }
        }
        QImage picture(48, 24, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // Tiles that repeat and mirror, each pixel one of the colours.
                const int tile = (x / 8 + 3 * (y / 8)) % 5;
                picture.setPixel(x, y, colours[(tile + (x % 8) / 3 + (y % 8) / 5) % 4]);
            }
        }
        QVERIFY(picture.save(In(QStringLiteral("four.png"))));
        QList<QRgb> darkestFirst = colours;
        const auto luma = [](QRgb c) { return 2126 * qRed(c) + 7152 * qGreen(c) + 722 * qBlue(c); };
        std::ranges::sort(darkestFirst, [&luma](QRgb a, QRgb b) {
            return luma(a) != luma(b) ? luma(a) < luma(b) : (a & 0xFFFFFFu) < (b & 0xFFFFFFu);
        });
        QStringList named;
        for (const QRgb colour : darkestFirst) {
            named.append(QStringLiteral("%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0')));
        }
        const QStringList screen = {QStringLiteral("--area"), QStringLiteral("picture"),
                                    QStringLiteral("-u"),     QStringLiteral("--flips"),
                                    QStringLiteral("-m"),     In(QStringLiteral("map.h"))};
        const QString four = In(QStringLiteral("four.png"));
        const Run byName = RunConvert(
            screen + QStringList{QStringLiteral("--colours"), named.join(QLatin1Char(',')), four});
        const QByteArray mapByName = Contents(QStringLiteral("map.h"));
        const Run onePass = RunConvert(
            screen + QStringList{QStringLiteral("--colours"), QStringLiteral("auto"), four});
        const QByteArray mapOnePass = Contents(QStringLiteral("map.h"));
        const Run lookedAtFirst = RunConvert(
            screen + QStringList{QStringLiteral("--colours"), QStringLiteral("auto"),
                                 QStringLiteral("-p"), In(QStringLiteral("preview.png")), four});
        QVERIFY2(byName.exitCode == 0, qPrintable(byName.standardError));
        QVERIFY2(onePass.exitCode == 0, qPrintable(onePass.standardError));
        QVERIFY2(lookedAtFirst.exitCode == 0, qPrintable(lookedAtFirst.standardError));
        QCOMPARE(onePass.standardOutput, byName.standardOutput);
        QCOMPARE(lookedAtFirst.standardOutput, byName.standardOutput);
        QCOMPARE(mapOnePass, mapByName);
        QCOMPARE(Contents(QStringLiteral("map.h")), mapByName);
    }
}

QTEST_GUILESS_MAIN(ScreenTest)
#include "screen_test.moc"
