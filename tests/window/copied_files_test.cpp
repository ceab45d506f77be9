/*
 * Tests how copied-file lists become local paths. The data rows pass raw bytes, with their kind,
 * to LocalFilesOf under a fixed host name. The kind is either a plain URI list or GNOME's list,
 * whose first line is copy or cut. Only files on this machine are expected back. The last two
 * tests go through a QMimeData: one checks the size limit on CopiedFiles, and the other checks
 * which format CopiedFiles reads when both are set and what OffersFiles reports.
 */
#include "platform/copied_files.h"

#include <QMimeData>
#include <QTest>

using namespace tilvane;
using platform::FileList;
using platform::LocalFilesOf;

namespace {

using Files = std::vector<std::string>;

// Passed to LocalFilesOf as this machine's name. The rows match it in any case, and workshop2
// shows that a longer name which only begins with it is another host.
constexpr std::string_view kHostName = "Workshop";

} // namespace

// Lets the QTest columns hold the expected path list and the list kind.
Q_DECLARE_METATYPE(Files)
Q_DECLARE_METATYPE(FileList)

class CopiedFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void listsNameTheFilesOfThisMachine_data();
    void listsNameTheFilesOfThisMachine();
    void aListPast16MiBNamesNothing();
    void aUriListComesBeforeGnomesList();
};

// Each expectation is the file name as the system knows it, worked out from the URI by hand.
void CopiedFilesTest::listsNameTheFilesOfThisMachine_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<FileList>("kind");
    QTest::addColumn<Files>("files");
    const FileList uris = FileList::Uris;
    QTest::newRow("CR LF after each line")
        << QByteArray("file:///home/me/sprite.png\r\nfile:///home/me/b.png\r\n") << uris
        << Files{"/home/me/sprite.png", "/home/me/b.png"};
    QTest::newRow("LF, the last line without a break")
        << QByteArray("file:///a.png\nfile:///b.png") << uris << Files{"/a.png", "/b.png"};
    QTest::newRow("comments and empty lines")
        << QByteArray("# from a file manager\r\n\r\nfile:///a.png\r\n#file:///b.png\r\n") << uris
        << Files{"/a.png"};
    // %20 becomes a space, %25 a literal '%', and %FF the single byte 0xFF, which is kept as a
    // byte and not rejected as bad UTF-8.
    QTest::newRow("spaces, % and a byte that is no UTF-8")
        << QByteArray("file:///my%20art/100%25%20sure%FF.png") << uris
        << Files{"/my art/100% sure\xFF.png"};
    // Hex digits of an escape are read in lower and upper case alike.
    QTest::newRow("an escape in either case")
        << QByteArray("file:///%c3%A9.png") << uris << Files{"/\xC3\xA9.png"};
    QTest::newRow("this machine: localhost, its name in any case, the short form")
        << QByteArray("file://localhost/a\nfile://LOCALHOST/b\nfile://workSHOP/c\nfile:/d\n"
                      "FILE:///e")
        << uris << Files{"/a", "/b", "/c", "/d", "/e"};
    QTest::newRow("another host, or a host and no path")
        << QByteArray("file://elsewhere/a.png\nfile://workshop2/b.png\nfile://workshop") << uris
        << Files{};
    QTest::newRow("other schemes")
        << QByteArray("https://example.org/a.png\nsmb://server/share/a.png\nfiles:///a.png") << uris
        << Files{};
    // None of these is an absolute file URI: two are relative, one has no scheme and file: is
    // empty.
    QTest::newRow("relative or no URI")
        << QByteArray("file:a.png\nsprite.png\n/home/me/sprite.png\nfile:\n") << uris << Files{};
    // Each line here fails on its own escape: two end before two hex digits, one has non-hex
    // digits, and one would put a NUL byte into the name.
    QTest::newRow("escapes cut short, of no hex, or of a NUL")
        << QByteArray("file:///a%2\nfile:///a%\nfile:///a%zz.png\nfile:///a%00.png\n") << uris
        << Files{};
    QTest::newRow("a query or a part within: no file")
        << QByteArray("file:///a.png?size=2\nfile:///a.png#top") << uris << Files{};
    QTest::newRow("GNOME's copy") << QByteArray("copy\nfile:///a.png\nfile:///b.png")
                                  << FileList::GnomeCopiedFiles << Files{"/a.png", "/b.png"};
    QTest::newRow("GNOME's cut reads alike")
        << QByteArray("cut\nfile:///a.png\n") << FileList::GnomeCopiedFiles << Files{"/a.png"};
    // Without a leading copy or cut line, the list yields nothing, though each line is a good URI.
    QTest::newRow("GNOME's list without its first line")
        << QByteArray("file:///a.png\nfile:///b.png") << FileList::GnomeCopiedFiles << Files{};
#ifdef Q_OS_WIN
    // The slash before the drive letter is dropped, and %20 still decodes.
    QTest::newRow("a drive, as Windows names it")
        << QByteArray("file:///C:/Users/me/a%20b.png") << uris << Files{"C:/Users/me/a b.png"};
#endif
}

void CopiedFilesTest::listsNameTheFilesOfThisMachine() {
    QFETCH(QByteArray, list);
    QFETCH(FileList, kind);
    QFETCH(Files, files);
    // The bytes go in as a std::string and the paths come back as a vector, in list order.
    QCOMPARE(LocalFilesOf(list.toStdString(), kind, kHostName), files);
}

void CopiedFilesTest::aListPast16MiBNamesNothing() {
    QMimeData mime;
    QByteArray list = "file:///a.png\r\n";
    mime.setData(platform::kUriListFormat, list);
    QCOMPARE(platform::CopiedFiles(mime), Files{"/a.png"});
    // The padding is one long comment line after the real one. The list still names /a.png, so the
    // empty result comes from its size alone.
    list.append(QByteArray(platform::kMostFileListBytes, '#'));
    mime.setData(platform::kUriListFormat, list);
    QCOMPARE(platform::CopiedFiles(mime), Files{});
}

void CopiedFilesTest::aUriListComesBeforeGnomesList() {
    QMimeData mime;
    // Only GNOME's format is set here, so both calls must read it.
    mime.setData(platform::kGnomeCopiedFilesFormat, "copy\nfile:///gnome.png");
    QVERIFY(platform::OffersFiles(mime));
    QCOMPARE(platform::CopiedFiles(mime), Files{"/gnome.png"});
    // With both formats now present, the URI list is the one read.
    mime.setData(platform::kUriListFormat, "file:///uri.png");
    QCOMPARE(platform::CopiedFiles(mime), Files{"/uri.png"});
    // A QMimeData with no formats offers no files.
    QVERIFY(!platform::OffersFiles(QMimeData()));
}

QTEST_MAIN(CopiedFilesTest)
#include "copied_files_test.moc"
