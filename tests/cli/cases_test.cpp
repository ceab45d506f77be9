// The command-line cases of tests/cli/cases: each run by the real tilvane-convert, its standard
// output and error compared byte for byte and its exit code checked (see cases/README.md).
#include "cli_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace tilvane::testing;

namespace {

const QString kCases = QStringLiteral(TILVANE_CLI_CASES);
// The files that make a case; every other file in the folder is an input, copied for the runs.
const QStringList kCaseEndings = {QStringLiteral(".flags"),  QStringLiteral(".stdin"),
                                  QStringLiteral(".out"),    QStringLiteral(".err"),
                                  QStringLiteral(".writes"), QStringLiteral(".md")};
// NAME.wrote.FILE: what a successful run of NAME must have written into FILE, byte for byte.
const QString kWrittenPart = QStringLiteral(".wrote.");
const QString kUsageEnding = QStringLiteral(" Try 'tilvane-convert --help'.\n");

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class CasesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void runs_data();
    void runs();

  private:
    QTemporaryDir scratch_;
};

void CasesTest::initTestCase() {
    QVERIFY(scratch_.isValid());
    const QDir cases(kCases);
    for (const QString& name : cases.entryList(QDir::Files)) {
        if (std::ranges::none_of(
                kCaseEndings, [&name](const QString& ending) { return name.endsWith(ending); })) {
            QVERIFY(QFile::copy(cases.filePath(name), scratch_.filePath(name)));
        }
    }
    QVERIFY(QDir(scratch_.path()).mkdir(QStringLiteral("folder")));
}

void CasesTest::runs_data() {
    QTest::addColumn<QString>("name");
    const QStringList flags =
        QDir(kCases).entryList({QStringLiteral("*.flags")}, QDir::Files, QDir::Name);
    QVERIFY(!flags.isEmpty());
    for (const QString& file : flags) {
        const QString name = file.chopped(6);
        QTest::newRow(qPrintable(name)) << name;
    }
}

void CasesTest::runs() {
    QFETCH(QString, name);
    const QDir cases(kCases);
    QStringList arguments;
    for (const QByteArray& line : Contents(cases.filePath(name + ".flags")).split('\n')) {
        if (!line.isEmpty()) {
            arguments << QString::fromUtf8(line);
        }
    }
    QByteArray input;
    if (const QString feed = QString::fromUtf8(Contents(cases.filePath(name + ".stdin")).trimmed());
        !feed.isEmpty()) {
        input = Contents(scratch_.filePath(feed));
    }
    const bool succeeds = cases.exists(name + ".out");
    const QByteArray error = Contents(cases.filePath(name + ".err"));
    const QList<QByteArray> written = Contents(cases.filePath(name + ".writes")).split('\n');
    for (const QByteArray& file : written) {
        QFile::remove(scratch_.filePath(QString::fromUtf8(file)));
    }
    const Run run = RunConvert(arguments, input, scratch_.path());
    // The files a successful run writes, and a failed run never does.
    for (const QByteArray& file : written) {
        if (file.isEmpty()) {
            continue;
        }
        const QString path = scratch_.filePath(QString::fromUtf8(file));
        QCOMPARE(QFile::exists(path), succeeds);
        const QString expected = cases.filePath(name + kWrittenPart + QString::fromUtf8(file));
        if (succeeds && QFile::exists(expected)) {
            QCOMPARE(Contents(path), Contents(expected));
        }
    }
    QCOMPARE(run.standardOutput, Contents(cases.filePath(name + ".out")));
    QCOMPARE(run.standardError.toUtf8(), error);
    const int exitCode = succeeds ? 0 : error.endsWith(kUsageEnding.toUtf8()) ? 2 : 1;
    QCOMPARE(run.exitCode, exitCode);
}

QTEST_GUILESS_MAIN(CasesTest)
#include "cases_test.moc"
