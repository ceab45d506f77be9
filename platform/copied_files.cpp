#include "platform/copied_files.h"

#include "core/hex_digits.h"

#include <QMimeData>
#include <QSysInfo>
#include <algorithm>
#include <optional>

namespace tilvane::platform {

namespace {

constexpr std::string_view kFileScheme = "file:";
constexpr std::string_view kThisMachine = "localhost";
// What GNOME's Files writes on the first line of its list: whether the files were copied or cut.
// Tilvane only reads them, so the two read alike.
constexpr std::string_view kGnomeCopy = "copy";
constexpr std::string_view kGnomeCut = "cut";

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&lower](char x, char y) { return lower(x) == lower(y); });
}

// The bytes a URI's path stands for; none when an escape is cut short, is no escape, or stands
// for a NUL, which no file name holds.
std::optional<std::string> Unescaped(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            bytes += text[at];
            continue;
        }
        const int high = at + 2 < text.size() ? core::HexDigitValue(text[at + 1]) : -1;
        const int low = high >= 0 ? core::HexDigitValue(text[at + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        bytes += static_cast<char>((high << 4) | low);
        at += 2;
    }
    return bytes;
}

// A path as the system takes it: on Windows, "/C:/folder/name" is a drive's.
std::string SystemPath(std::string path) {
#ifdef Q_OS_WIN
    if (path.size() >= 3 && path[0] == '/' && path[2] == ':') {
        path.erase(0, 1);
    }
#endif
    return path;
}

// The file of this machine a URI names, or none.
std::optional<std::string> LocalPath(std::string_view uri, std::string_view hostName) {
    if (uri.size() < kFileScheme.size() ||
        !EqualIgnoringCase(uri.substr(0, kFileScheme.size()), kFileScheme)) {
        return std::nullopt;
    }
    std::string_view rest = uri.substr(kFileScheme.size());
    // A file has no query and no part within it.
    if (rest.find_first_of("?#") != std::string_view::npos) {
        return std::nullopt;
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !EqualIgnoringCase(host, kThisMachine) &&
            !EqualIgnoringCase(host, hostName)) {
            return std::nullopt;
        }
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/')) {
        return std::nullopt;
    }
    std::optional<std::string> path = Unescaped(rest);
    return path ? std::optional(SystemPath(std::move(*path))) : std::nullopt;
}

// The list's lines without their breaks, comments and empty lines left out.
std::vector<std::string_view> LinesOf(std::string_view list) {
    std::vector<std::string_view> lines;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find('\n'), list.size());
        std::string_view line = list.substr(0, end);
        list.remove_prefix(std::min(end + 1, list.size()));
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (!line.empty() && !line.starts_with('#')) {
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace

bool OffersFiles(const QMimeData& mime) {
    return mime.hasFormat(kUriListFormat) || mime.hasFormat(kGnomeCopiedFilesFormat);
}

std::vector<std::string> LocalFilesOf(std::string_view list, FileList kind,
                                      std::string_view hostName) {
    std::vector<std::string_view> lines = LinesOf(list);
    if (kind == FileList::GnomeCopiedFiles) {
        if (lines.empty() || (lines.front() != kGnomeCopy && lines.front() != kGnomeCut)) {
            return {};
        }
        lines.erase(lines.begin());
    }
    std::vector<std::string> files;
    for (const std::string_view line : lines) {
        if (std::optional<std::string> path = LocalPath(line, hostName)) {
            files.push_back(std::move(*path));
        }
    }
    return files;
}

std::vector<std::string> CopiedFiles(const QMimeData& mime) {
    const bool uris = mime.hasFormat(kUriListFormat);
    if (!uris && !mime.hasFormat(kGnomeCopiedFilesFormat)) {
        return {};
    }
    const QByteArray list = mime.data(uris ? kUriListFormat : kGnomeCopiedFilesFormat);
    if (list.size() > kMostFileListBytes) {
        return {};
    }
    const std::string hostName = QSysInfo::machineHostName().toStdString();
    return LocalFilesOf({list.constData(), static_cast<std::size_t>(list.size())},
                        uris ? FileList::Uris : FileList::GnomeCopiedFiles, hostName);
}

} // namespace tilvane::platform
