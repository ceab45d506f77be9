/*
 * Runs the built tilvane-convert as a separate process through RunConvert and checks its exit
 * code, standard output, standard error and the files it leaves behind. initTestCase writes the
 * input pictures into one temporary folder, which every later slot reaches through In. Slots that
 * write files there must therefore clear what earlier slots or rows left. runs takes its command
 * lines from runs_data, and the other slots cover writing to a file, a failed run, the preview
 * picture and the help text.
 */
#include "cli_test_support.h"
#include "picture_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tilvane;
using namespace tilvane::testing;

namespace {

// The rows of TwoTiles' two tiles, and of a tile of teal (0, 128, 128), shade 1, and of white.
const QByteArray kTile0 = "    0xE4E4, 0x3939, 0x4E4E, 0x9393, 0xE4E4, 0x3939, 0x4E4E, 0x9393";
const QByteArray kTile1 = "    0x0000, 0x5555, 0xAAAA, 0xFFFF, 0x0000, 0x5555, 0xAAAA, 0xFFFF";
const QByteArray kTealTile = "    0x5555, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555";
const QByteArray kWhiteTile = "    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF";

// Kept as Latin-1 bytes so it compares directly with standard output or with an output file's
// contents.
const QByteArray kTwoTiles = kTwoTilesWithComments.toLatin1();

// None gives the run the null device as standard input; Picture feeds it the bytes of tiles.png.
enum class Input { None, Picture };

} // namespace

// QTest::addColumn<Input> needs Input registered as a meta-type.
Q_DECLARE_METATYPE(Input)

class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void runs_data();
    void runs();
    void outputFileGetsTheTextAndNothingElse();
    void aFailedRunLeavesTheOutputAsItWas_data();
    void aFailedRunLeavesTheOutputAsItWas();
    void previewShowsTheAreaAfterConverting();
    void helpDescribesEveryOptionAndTheExitCodes();

  private:
    [[nodiscard]] QString In(const QString& name) const { return folder_.filePath(name); }

    // Shared by every slot and removed along with the test object; initTestCase fills it before
    // any other slot runs.
    QTemporaryDir folder_;
};

void CommandLineTest::initTestCase() {
    QVERIFY(folder_.isValid());
    const auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile file(In(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("tiles.png"), Encoded(TwoTiles(), "PNG"));
    write(QStringLiteral("tiles.bmp"), Encoded(TwoTiles(), "BMP"));
    // The eight-byte PNG signature followed by filler: it looks like a PNG but cannot be decoded,
    // so a run on it exits with 1.
    write(QStringLiteral("corrupt.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x'));
    write(QStringLiteral("notes.txt"), "not a picture");
}

void CommandLineTest::runs_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Input>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("errorWords");

    const QString png = In(QStringLiteral("tiles.png"));
    const auto row = [](const char* name, const QStringList& arguments, int exitCode,
                        const QByteArray& output, const QStringList& errorWords = {},
                        Input input = Input::None) {
        QTest::newRow(name) << arguments << input << exitCode << output << errorWords;
    };
    // The rest of the command lines are the case files of tests/cli/cases (cases_test); these
    // depend on the project's version and on the system's own words.
    row("version", {QStringLiteral("--version")}, 0,
        "tilvane-convert " TILVANE_EXPECTED_VERSION "\n");
    // The last words come from the system, so only those words are checked, not the whole line.
    row("missing picture", {In(QStringLiteral("nowhere.png"))}, 1, {},
        {QStringLiteral("cannot read"), QStringLiteral("nowhere.png"),
         QStringLiteral("No such file")});
    // The folder itself given as -o: it exists, but it cannot be written as a file.
    row("output cannot be written", {QStringLiteral("-o"), folder_.path(), png}, 1, {},
        {QStringLiteral("cannot write"), folder_.path()});
}

// Each error is one line on standard error that starts with the program's name, and nothing on
// standard output.
void CommandLineTest::runs() {
    QFETCH(QStringList, arguments);
    QFETCH(Input, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QStringList, errorWords);

    QByteArray standardInput;
    if (input == Input::Picture) {
        QFile picture(In(QStringLiteral("tiles.png")));
        QVERIFY(picture.open(QIODevice::ReadOnly));
        standardInput = picture.readAll();
    }
    const Run run = RunConvert(arguments, standardInput);
    // QVERIFY2 prints standard error when the exit code is wrong, so the failure shows the
    // program's own message.
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.standardError));
    QCOMPARE(run.standardOutput, output);
    for (const QString& word : errorWords) {
        QVERIFY2(run.standardError.contains(word), qPrintable(run.standardError));
    }
    if (errorWords.isEmpty()) {
        QCOMPARE(run.standardError, QString());
    } else {
        QVERIFY(run.standardError.startsWith(QStringLiteral("tilvane-convert: ")));
        QCOMPARE(run.standardError.count(QLatin1Char('\n')), 1);
    }
}

void CommandLineTest::outputFileGetsTheTextAndNothingElse() {
    const QString output = In(QStringLiteral("out.h"));
    const Run run = RunConvert({QStringLiteral("-t"), QStringLiteral("0,0,2,1"),
                                QStringLiteral("-o"), output, In(QStringLiteral("tiles.png"))});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardOutput, QByteArray());
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), kTwoTiles);
    // QStringList::filter matches substrings, so any file left beside out.h whose name contains
    // out.h, such as a temporary copy, makes this comparison fail.
    QCOMPARE(QDir(folder_.path()).entryList(QDir::Files).filter(QStringLiteral("out.h")),
             QStringList{QStringLiteral("out.h")});
}

void CommandLineTest::aFailedRunLeavesTheOutputAsItWas_data() {
    QTest::addColumn<bool>("existing");
    QTest::newRow("new file is never created") << false;
    QTest::newRow("existing file is untouched") << true;
}

void CommandLineTest::aFailedRunLeavesTheOutputAsItWas() {
    QFETCH(bool, existing);
    const QString output = In(QStringLiteral("kept.h"));
    // The folder is shared between rows, so kept.h from the previous row is removed first.
    QFile::remove(output);
    if (existing) {
        QFile file(output);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("// mine\n");
    }
    // Comparing the listing before and after the run checks that the failed run leaves no extra
    // file behind.
    const QStringList before = QDir(folder_.path()).entryList(QDir::Files);
    const Run run = RunConvert({QStringLiteral("-o"), output, In(QStringLiteral("corrupt.png"))});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QDir(folder_.path()).entryList(QDir::Files), before);
    QCOMPARE(QFileInfo::exists(output), existing);
    if (existing) {
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("// mine\n"));
    }
}

// The two tiles drawn in the reds of their shades, the rest of the area in the background.
void CommandLineTest::previewShowsTheAreaAfterConverting() {
    const QString preview = In(QStringLiteral("preview.png"));
    const Run run = RunConvert({QStringLiteral("-t"), QStringLiteral("0,0,2,1"),
                                QStringLiteral("-p"), preview, In(QStringLiteral("tiles.png"))});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardOutput, kTwoTiles);
    const QImage shown(preview);
    QCOMPARE(shown.size(), QSize(256, 128));
    // Shade c is drawn as reds[c]. Tile 0's first row, 0xE4E4, holds shades 0, 1, 2, 3 in pixels 0
    // to 3, since pixel x sits in bits 2x and 2x + 1. Tile 1's rows start 0x0000, 0x5555, 0xAAAA,
    // 0xFFFF, so its column 8 holds shade c in row c.
    const QRgb reds[] = {qRgb(64, 0, 0), qRgb(128, 0, 0), qRgb(192, 0, 0), qRgb(255, 0, 0)};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(shown.pixel(c, 0), reds[c]);
        QCOMPARE(shown.pixel(8, c), reds[c]);
    }
    // Pixels outside the two tiles, both right of them and at the far corner, show the background
    // colour (0, 128, 128).
    QCOMPARE(shown.pixel(16, 0), qRgb(0, 128, 128));
    QCOMPARE(shown.pixel(255, 127), qRgb(0, 128, 128));
}

void CommandLineTest::helpDescribesEveryOptionAndTheExitCodes() {
    const Run run = RunConvert({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    const QString help = QString::fromUtf8(run.standardOutput);
    QVERIFY(help.startsWith(QStringLiteral("Usage: tilvane-convert [options] PICTURE")));
    // Only the presence of each name is checked, so rewording the help text keeps this test
    // passing as long as every name stays.
    for (const char* option : {"--tiles", "--no-comments", "--background", "--lf", "--name",
                               "--output", "--preview", "--help", "--version", "Exit codes:"}) {
        QVERIFY2(help.contains(QLatin1String(option)), option);
    }
}

// Uses a QCoreApplication, so the test needs no display server, just like the runs it starts.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
