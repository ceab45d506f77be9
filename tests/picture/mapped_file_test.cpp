// The mapping of a file another program cuts short: the lost pages read as zeros, and only that
// file's mapping says it was cut short, however many files are mapped at once, as the command
// maps every picture it is named before it converts any.
#include "picture/mapped_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

using tilvane::picture::MappedFile;

class MappedFileTest : public QObject {
    Q_OBJECT

  private slots:
    void pagesLostToACutReadAsZerosInThatFileAlone();
};

namespace {

constexpr qint64 kFileSize = 1 << 20;

// A new file of kFileSize bytes of 'x', mapped.
std::optional<MappedFile> MapNewFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(kFileSize, 'x')) != kFileSize) {
        return std::nullopt;
    }
    file.close();
    const int descriptor = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    std::optional<MappedFile> mapped = MappedFile::Map(descriptor, kFileSize);
    close(descriptor);
    return mapped;
}

} // namespace

void MappedFileTest::pagesLostToACutReadAsZerosInThatFileAlone() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    std::vector<MappedFile> files;
    for (int i = 0; i < 3; ++i) {
        std::optional<MappedFile> mapped = MapNewFile(folder.filePath(QString::number(i)));
        QVERIFY(mapped);
        files.push_back(std::move(*mapped));
    }
    // The middle one loses all but its first 4096 bytes before any page past them is read.
    QVERIFY(QFile::resize(folder.filePath(QStringLiteral("1")), 4096));
    const std::string_view cut = files[1].Bytes();
    QCOMPARE(cut.size(), std::size_t{kFileSize});
    QCOMPARE(cut[0], 'x');
    QCOMPARE(cut[kFileSize - 1], '\0');
    QCOMPARE(cut[kFileSize / 2], '\0');
    QVERIFY(files[1].CutShort());
    for (const std::size_t whole : {0u, 2u}) {
        QCOMPARE(files[whole].Bytes()[kFileSize - 1], 'x');
        QVERIFY(!files[whole].CutShort());
    }
    // A mapping made after the others were let go is watched as well.
    files.clear();
    std::optional<MappedFile> later = MapNewFile(folder.filePath(QStringLiteral("later")));
    QVERIFY(later);
    QVERIFY(QFile::resize(folder.filePath(QStringLiteral("later")), 0));
    QCOMPARE(later->Bytes()[10], '\0');
    QVERIFY(later->CutShort());
}

QTEST_GUILESS_MAIN(MappedFileTest)
#include "mapped_file_test.moc"
