#pragma once

#include <QString>
#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace tilvane::platform {

// How file managers hand over copied or dragged files: a list of URIs, one a line (text/uri-list,
// also what Qt makes of Windows's CF_HDROP); GNOME's Files puts "copy" or "cut" on a line before
// them.
inline const QString kUriListFormat = QStringLiteral("text/uri-list");
inline const QString kGnomeCopiedFilesFormat = QStringLiteral("x-special/gnome-copied-files");

// The most bytes a list of files may take: room for some 100,000 long names, far more than any
// file manager hands over. A longer list is no list.
inline constexpr qint64 kMostFileListBytes = qint64{16} << 20;

// Whether the content offers a list of files.
[[nodiscard]] bool OffersFiles(const QMimeData& mime);

// Which list of files the bytes are.
enum class FileList { Uris, GnomeCopiedFiles };

// The files of this machine that a list names, in its order, each as the bytes the system
// knows it by: a URI names one when it is file: with no host, "localhost" or `hostName` (in any
// case), an absolute path, and percent-escapes that decode to no NUL. Line breaks may be CR LF
// or LF, the last line may lack one, and lines starting with '#' are comments. Every other
// line names nothing.
[[nodiscard]] std::vector<std::string> LocalFilesOf(std::string_view list, FileList kind,
                                                    std::string_view hostName);

// The files of this machine the content offers, read as above; none past kMostFileListBytes.
[[nodiscard]] std::vector<std::string> CopiedFiles(const QMimeData& mime);

} // namespace tilvane::platform
