/*
 * Tests reading a picture from file names: PictureFile::Open, StartsLikeAPicture and Decode for
 * one file, PictureFromFiles for the first picture in a list, and CopiedFiles for names taken from
 * a uri-list. Files go into one temporary folder shared by every test of the object, so a name
 * such as notes.txt is written more than once. Refusals cover missing, empty, damaged, oversized
 * and special files, a file the user cannot read and one cut short after opening; the largest file
 * and long lists are also held to a CPU-time limit and a bound on peak resident memory.
 */
#include "picture/picture_limits.h"
#include "picture_test_support.h"
#include "platform/argb_qimage.h"
#include "platform/copied_files.h"
#include "platform/picture_file.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace tilvane;
using namespace tilvane::testing;
using platform::PictureFile;
using platform::PictureFromFiles;

namespace {

// Every refusal comes at once: nothing is waited for. Any picture is read within these too.
constexpr qint64 kLongestRefusal = 2000; // ms of CPU
// 300 << 20 is 314,572,800 bytes, the most the peak resident size may grow during one read.
constexpr qint64 kMostBytesBesideTheWindow = qint64{300} << 20;

// A failed check returns from this helper only, yet is recorded against the running test.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gives the path as the file system's own bytes, the form the file functions take.
std::string Named(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Decodes through PictureFromFiles and converts its ARGB result back to a QImage for comparison.
QImage Read(const std::vector<std::string>& paths) {
    return platform::QImageFromArgb(PictureFromFiles(paths).Image());
}

// A bottom-up 24-bit BMP of black, `width` x `height`, its pixels left to the file system as a
// hole: the area's rows are the file's last.
void WriteLargeBmp(const QString& path, quint32 width, quint32 height) {
    // Rows are 3 x width bytes with no padding, a multiple of four for the widths used: 4096 gives
    // 12288-byte rows, and 16384 x 16384 gives 805,306,368 pixel bytes, which with 54 added still
    // fits in 32 bits.
    const quint32 pixels = width * 3 * height;
    // Fields in BMP order: file size, reserved, pixel offset; info header size, width and a
    // positive height; planes 1 and 24 bits as two little-endian 16-bit values; then no
    // compression, the image size, the resolutions and no palette.
    const QByteArray header = QByteArray("BM") + LittleEndianWords({54 + pixels, 0, 54}) +
                              LittleEndianWords({40, width, height}) +
                              QByteArray::fromHex("01001800") +
                              LittleEndianWords({0, pixels, 2835, 2835, 0, 0});
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(header), header.size());
    // Growing the file without writing leaves zero bytes, which read as black pixels.
    QVERIFY(file.resize(54 + pixels));
}

} // namespace

class PictureFileTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test function; the folder itself is made once, with the test object.
    void init() { QVERIFY(folder_.isValid()); }
    void readsThePictureAsAnyPictureIsDecoded();
    void readsNamesWithSpacesPercentAndAnyBytes();
    void takesTheFirstFileThatIsAPicture();
    void refusesWhatIsNoReadablePicture_data();
    void refusesWhatIsNoReadablePicture();
    void refusesAFileTheUserCannotRead();
    void aFileCutShortWhileReadGivesNoPicture();
    void theLargestPictureFileIsReadWithinBounds();
    void longListsNamingNoPictureAreBounded();

  private:
    QTemporaryDir folder_;
};

void PictureFileTest::readsThePictureAsAnyPictureIsDecoded() {
    const QString path = folder_.filePath(QStringLiteral("tiles.png"));
    Write(path, Encoded(TwoTiles(), "PNG"));
    QCOMPARE(Read({Named(path)}), TwoTiles());
}

void PictureFileTest::readsNamesWithSpacesPercentAndAnyBytes() {
    const QString plain = folder_.filePath(QStringLiteral("plain.png"));
    Write(plain, Encoded(TwoTiles(), "BMP"));
    // In the uri-list the space becomes %20, the percent sign %25 and é its UTF-8 bytes %C3%A9.
    QString name = QStringLiteral("my art/100% sure \u00E9");
    QVERIFY(QDir(folder_.path()).mkpath(QStringLiteral("my art")));
    QByteArray escaped = "100%25%20sure%20%C3%A9";
#ifndef Q_OS_WIN
    // A name in no encoding at all, as old files may have.
    escaped += "%FF";
    // The byte 0xFF, not valid UTF-8, is appended and the file renamed through raw byte names,
    // which a QString could not carry; the list names it as %FF.
    const std::string bytes =
        Named(folder_.filePath(QStringLiteral("my art/100% sure \u00E9"))) + "\xFF";
    QCOMPARE(::rename(Named(plain).c_str(), bytes.c_str()), 0);
#else
    QVERIFY(QFile::rename(plain, folder_.filePath(name)));
#endif
    const QByteArray folder = QUrl::fromLocalFile(folder_.path()).toEncoded();
    QMimeData mime;
    mime.setData(platform::kUriListFormat, folder + "/my%20art/" + escaped + "\r\n");
    QCOMPARE(Read(platform::CopiedFiles(mime)), TwoTiles());
#ifndef Q_OS_WIN
    // Qt cannot name such a file to remove it with the folder.
    QCOMPARE(::unlink(bytes.c_str()), 0);
#endif
}

void PictureFileTest::takesTheFirstFileThatIsAPicture() {
    const QString text = folder_.filePath(QStringLiteral("notes.txt"));
    Write(text, "no picture");
    const QString first = folder_.filePath(QStringLiteral("first.png"));
    Write(first, Encoded(TwoTiles(), "PNG"));
    const QString second = folder_.filePath(QStringLiteral("second.png"));
    QImage white(16, 8, QImage::Format_ARGB32);
    white.fill(Qt::white);
    Write(second, Encoded(white, "PNG"));
    // A missing file, a folder and a text file are passed over; the first PNG is taken, so the
    // second, white one never is.
    QCOMPARE(Read({Named(folder_.filePath(QStringLiteral("missing.png"))), Named(folder_.path()),
                   Named(text), Named(first), Named(second)}),
             TwoTiles());
    // The first picture is the one: a damaged one gives none, not the next.
    const QString damaged = folder_.filePath(QStringLiteral("damaged.png"));
    // The first 40 bytes still begin as a PNG, so this file is the one taken, and its failed
    // decode gives no picture at all.
    Write(damaged, Encoded(TwoTiles(), "PNG").left(40));
    QVERIFY(PictureFromFiles({Named(damaged), Named(first)}).IsNull());
}

void PictureFileTest::refusesWhatIsNoReadablePicture_data() {
    QTest::addColumn<QString>("name");
    // opens tells whether PictureFile::Open accepts the file at all; only the text file opens, and
    // it is then refused as no picture.
    QTest::addColumn<bool>("opens");
    const QString png = folder_.filePath(QStringLiteral("real.png"));
    Write(png, Encoded(TwoTiles(), "PNG"));
    QTest::newRow("missing") << QStringLiteral("missing.png") << false;
    QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("folder.png")));
    QTest::newRow("a folder") << QStringLiteral("folder.png") << false;
    Write(folder_.filePath(QStringLiteral("empty.png")), {});
    QTest::newRow("empty") << QStringLiteral("empty.png") << false;
    Write(folder_.filePath(QStringLiteral("text.png")), "no picture at all");
    QTest::newRow("no picture") << QStringLiteral("text.png") << true;
    // Larger than any picture file, though it starts as a PNG: a hole, never written.
    {
        QFile huge(folder_.filePath(QStringLiteral("huge.png")));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.write(Encoded(TwoTiles(), "PNG"));
        // One byte past kLargestPictureBytes; resize extends the file without writing its
        // contents.
        QVERIFY(huge.resize(picture::kLargestPictureBytes + 1));
    }
    QTest::newRow("past 1025 MiB") << QStringLiteral("huge.png") << false;
#ifndef Q_OS_WIN
    const QByteArray fifo = QFile::encodeName(folder_.filePath(QStringLiteral("fifo.png")));
    // Opening a FIFO for reading blocks until a writer appears, and none ever does here.
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    QTest::newRow("a pipe with no writer") << QStringLiteral("fifo.png") << false;
    QVERIFY(QFile::link(folder_.filePath(QStringLiteral("fifo.png")),
                        folder_.filePath(QStringLiteral("link.png"))));
    QTest::newRow("a link to a pipe") << QStringLiteral("link.png") << false;
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(folder_.filePath(QStringLiteral("s.png")));
    // The zero-filled address keeps a terminating NUL only while the name is shorter than
    // sun_path.
    QVERIFY(socketName.size() < static_cast<qsizetype>(sizeof(address.sun_path)));
    std::copy(socketName.begin(), socketName.end(), address.sun_path);
    QCOMPARE(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    QTest::newRow("a socket") << QStringLiteral("s.png") << false;
    // A device of the test's own: the numbers of /dev/zero, which would never end.
    const QByteArray zero = QFile::encodeName(folder_.filePath(QStringLiteral("zero.png")));
    // Making a device node usually needs privilege, so the row is added only when mknod succeeds.
    if (mknod(zero.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0) {
        QTest::newRow("an endless device") << QStringLiteral("zero.png") << false;
    }
#endif
}

void PictureFileTest::refusesWhatIsNoReadablePicture() {
    QFETCH(QString, name);
    QFETCH(bool, opens);
    const CpuTimer timer;
    const std::string path = Named(folder_.filePath(name));
    QCOMPARE(PictureFile::Open(path).has_value(), opens);
    QVERIFY(PictureFromFiles({path}).IsNull());
    QVERIFY(timer.Within(kLongestRefusal));
}

void PictureFileTest::refusesAFileTheUserCannotRead() {
#ifdef Q_OS_WIN
    QSKIP("Windows keeps no such permissions a test can set in wine");
#else
    const QString path = folder_.filePath(QStringLiteral("private.png"));
    Write(path, Encoded(TwoTiles(), "PNG"));
    // The file is the owner's alone while the folder stays searchable and readable by others, so
    // another user is stopped at the file and not at the folder.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(QFile::setPermissions(
        folder_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::ExeOther | QFileDevice::ReadOther));
    const std::string name = Named(path);
    if (geteuid() != 0) {
        // As an ordinary user, clearing every permission must leave the file unopenable; the check
        // also passes when the permissions cannot be cleared.
        QVERIFY(!QFile::setPermissions(path, {}) || !PictureFile::Open(name));
        return;
    }
    // Root reads any file: the reading is tried as another user, nobody.
    const pid_t child = fork();
    if (child == 0) {
        // The group is set before the user, since after giving up root the process could no longer
        // change its group; exit 2 means the switch failed, 1 that the file opened, 0 that it was
        // refused.
        const bool nobody = setgid(65534) == 0 && setuid(65534) == 0;
        _exit(!nobody ? 2 : PictureFile::Open(name) ? 1 : 0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // Root itself must still open the file.
    QVERIFY(PictureFile::Open(name).has_value());
#endif
}

void PictureFileTest::aFileCutShortWhileReadGivesNoPicture() {
    const QString path = folder_.filePath(QStringLiteral("large.bmp"));
    WriteLargeBmp(path, 4096, 4096);
    // 4096 x 4096 at three bytes is 50,331,648 pixel bytes; opened whole, it starts like a picture
    // and decodes.
    const std::optional<PictureFile> whole = PictureFile::Open(Named(path));
    QVERIFY(whole && whole->StartsLikeAPicture());
    QVERIFY(!whole->Decode().IsNull());
#ifndef Q_OS_WIN
    // Another program shortens the file after it was opened, before its rows are read.
    const std::optional<PictureFile> file = PictureFile::Open(Named(path));
    QVERIFY(file);
    // 1 << 16 keeps 65,536 bytes, the header and the first rows only, so the rows this open file
    // needs are gone before Decode reads them.
    QVERIFY(QFile::resize(path, 1 << 16));
    QVERIFY(file->Decode().IsNull());
    // The file as it is now is refused as any damaged picture is, and a whole one reads after.
    QVERIFY(PictureFromFiles({Named(path)}).IsNull());
    const QString tiles = folder_.filePath(QStringLiteral("tiles.png"));
    Write(tiles, Encoded(TwoTiles(), "PNG"));
    QCOMPARE(Read({Named(tiles)}), TwoTiles());
#endif
}

// The largest picture there is, 16384 x 16384 at three bytes a pixel: only the rows the area
// shows are read from the file, so memory stays far below the file's size.
void PictureFileTest::theLargestPictureFileIsReadWithinBounds() {
    const QString path = folder_.filePath(QStringLiteral("largest.bmp"));
    WriteLargeBmp(path, 16384, 16384);
    // The peak is reset so growth is measured from this read alone; a zero reading leaves the
    // memory bound unchecked.
    ResetPeakResident();
    const qint64 before = PeakResidentBytes();
    const CpuTimer timer;
    const QImage read = Read({Named(path)});
    QVERIFY2(timer.Within(kLongestRefusal), qPrintable(QString::number(timer.Elapsed())));
    // Only 256 x 128 of the picture comes back, black from the zero-filled rows.
    QCOMPARE(read.size(), QSize(256, 128));
    QCOMPARE(read.pixel(255, 127), qRgb(0, 0, 0));
    qInfo("the largest picture file read in %lld ms, %lld MB beside the window", timer.Elapsed(),
          (PeakResidentBytes() - before) >> 20);
    if (before > 0) {
        QVERIFY(PeakResidentBytes() - before < kMostBytesBesideTheWindow);
    }
}

void PictureFileTest::longListsNamingNoPictureAreBounded() {
    const QByteArray folder = QUrl::fromLocalFile(folder_.path()).toEncoded();
    QByteArray many;
    for (int i = 0; i < 100000; ++i) {
        many += folder + "/missing-" + QByteArray::number(i) + ".png\r\n";
    }
    // One name of 10 << 20, that is 10,485,760, letters.
    const QByteArray longLine = folder + "/" + QByteArray(10 << 20, 'a') + ".png";
    // One ordinary file that is no picture, named until the list is 16 MiB.
    QFile notes(folder_.filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("no picture\n") > 0);
    notes.close();
    const QByteArray noteLine = folder + "/notes.txt\r\n";
    // Integer division keeps the repeated line at or under 16 MiB, 16,777,216 bytes.
    const QByteArray sameFile = noteLine.repeated((16 << 20) / noteLine.size());
    for (const QByteArray& list : {many, longLine, sameFile}) {
        QMimeData mime;
        mime.setData(platform::kUriListFormat, list);
        const CpuTimer timer;
        // Each list is measured on its own: the peak is reset before every one.
        ResetPeakResident();
        const qint64 before = PeakResidentBytes();
        QVERIFY(PictureFromFiles(platform::CopiedFiles(mime)).IsNull());
        QVERIFY2(timer.Within(kLongestRefusal), qPrintable(QString::number(timer.Elapsed())));
        qInfo("a list of %lld bytes refused in %lld ms, %lld MB beside the window", list.size(),
              timer.Elapsed(), (PeakResidentBytes() - before) >> 20);
        if (before > 0) {
            QVERIFY(PeakResidentBytes() - before < kMostBytesBesideTheWindow);
        }
    }
}

QTEST_MAIN(PictureFileTest)
#include "picture_file_test.moc"
