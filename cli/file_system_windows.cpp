#include "cli/file_system.h"
#include "cli/temporary_files.h"
#include "cli/windows_text.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <string>
#include <sys/stat.h>
#include <windows.h>

namespace tilvane::cli {

namespace {

// File names travel as UTF-8 and reach Windows as UTF-16.
std::wstring Wide(const std::string& path) {
    return WideFromUtf8(path);
}

// The errno that best says why a Windows call failed.
int ErrnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

// The name opened for nothing but asking about it; directories too.
HANDLE OpenToAsk(const std::string& path) {
    const HANDLE handle =
        CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
    }
    return handle;
}

// The longest name NTFS and FAT take for one file, in UTF-16 units.
constexpr std::size_t kLongestName = 255;

// `path` and a unique ending, its last part cut short where the whole would pass the longest
// name; the ending keeps it unique all the same.
std::string TemporaryName(const std::string& path, const std::string& ending) {
    const std::size_t nameStart = path.find_last_of("/\\") + 1; // 0 without a separator
    std::wstring name = Wide(path.substr(nameStart));
    name.resize(
        std::min(name.size(), kLongestName > ending.size() ? kLongestName - ending.size() : 1));
    return path.substr(0, nameStart) + Utf8FromWide(name) + ending;
}

void RemoveTemporariesAndEnd(int signal) {
    ForEachTemporary([](const char* path) { _wunlink(Wide(path).c_str()); });
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

std::optional<FileKind> KindOf(const std::string& path) {
    const HANDLE handle = OpenToAsk(path);
    if (handle == INVALID_HANDLE_VALUE) {
        return errno == ENOENT ? std::optional(FileKind::Missing) : std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK &&
                      GetFileInformationByHandle(handle, &information) != 0 &&
                      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(handle);
    return disk ? FileKind::Ordinary : FileKind::Other;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    const HANDLE handle = OpenToAsk(path);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(handle, &information) != 0;
    CloseHandle(handle);
    if (!known) {
        return std::nullopt;
    }
    return FileIdentity{information.dwVolumeSerialNumber,
                        (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) |
                            information.nFileIndexLow};
}

std::optional<std::string> RealPath(const std::string& path) {
    const HANDLE handle = OpenToAsk(path);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::wstring real(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, real.data(), static_cast<DWORD>(real.size()),
                                             FILE_NAME_NORMALIZED);
    if (length >= real.size()) {
        real.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle, real.data(), static_cast<DWORD>(real.size()),
                                           FILE_NAME_NORMALIZED);
    }
    CloseHandle(handle);
    if (length == 0 || length >= real.size()) {
        return std::nullopt;
    }
    real.resize(length);
    // The name comes back in its long form, \\?\C:\...; the short form names the same file.
    if (real.starts_with(L"\\\\?\\") && !real.starts_with(L"\\\\?\\UNC\\")) {
        real.erase(0, 4);
    }
    return Utf8FromWide(real);
}

// Windows has no links that a program writes through, and no names for open descriptors.
std::string LinkTarget(const std::string& path) {
    return path;
}

int DescriptorNamed(const std::string&) {
    return -1;
}

bool NamesATerminal(const std::string& path) {
    if (KindOf(path) != FileKind::Other) {
        return false;
    }
    const int descriptor = _wopen(Wide(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    const bool terminal = descriptor >= 0 && _isatty(descriptor) != 0;
    if (descriptor >= 0) {
        _close(descriptor);
    }
    return terminal;
}

bool HasOtherLinks(const std::string& path) {
    const HANDLE handle = OpenToAsk(path);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool linked =
        GetFileInformationByHandle(handle, &information) != 0 && information.nNumberOfLinks > 1;
    CloseHandle(handle);
    return linked;
}

int OpenToRead(const std::string& path) {
    return _wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int OpenToWrite(const std::string& path) {
    return _wopen(Wide(path).c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY | _O_NOINHERIT);
}

int OpenToRewrite(const std::string& path) {
    return _wopen(Wide(path).c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT);
}

namespace {

// A name no other file has yet, made by `nameFor` from a number that differs on each attempt
// (the process and the clock), opened by no one else with `flags`; its descriptor and name, or
// -1 with errno set.
template <typename NameFor> int CreateNewFile(NameFor nameFor, int flags, std::string* created) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string name = nameFor(std::to_string(GetCurrentProcessId()) + "-" +
                                         std::to_string(GetTickCount64() + attempt));
        int descriptor = -1;
        const errno_t failed = _wsopen_s(&descriptor, Wide(name).c_str(),
                                         _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT | flags,
                                         _SH_DENYRW, _S_IREAD | _S_IWRITE);
        if (failed == 0) {
            *created = name;
            return descriptor;
        }
        if (failed != EEXIST) {
            errno = failed;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

} // namespace

int CreateTemporaryBeside(const std::string& path, std::string* temporary) {
    const int descriptor = CreateNewFile(
        [&path](const std::string& unique) { return TemporaryName(path, ".tilvane-" + unique); },
        _O_WRONLY, temporary);
    if (descriptor >= 0) {
        TrackTemporary(*temporary);
    }
    return descriptor;
}

int CreateUnnamedTemporary() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    if (length == 0 || length > folder.size()) {
        errno = ENOENT;
        return -1;
    }
    folder.resize(length);
    const std::string start = Utf8FromWide(folder) + "tilvane-";
    std::string name;
    // Deleted by the system once closed, however the run ends.
    return CreateNewFile([&start](const std::string& unique) { return start + unique + ".tmp"; },
                         _O_RDWR | _O_TEMPORARY, &name);
}

long long ReadSome(int descriptor, char* buffer, std::size_t size) {
    return _read(descriptor, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

long long WriteSome(int descriptor, const char* data, std::size_t size) {
    return _write(descriptor, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

bool Sync(int descriptor) {
    return _commit(descriptor) == 0;
}

bool CloseFile(int descriptor) {
    return _close(descriptor) == 0;
}

long long SizeOf(int descriptor) {
    return _filelengthi64(descriptor);
}

bool SeekTo(int descriptor, long long offset) {
    return _lseeki64(descriptor, offset, SEEK_SET) == offset;
}

bool Truncate(int descriptor, long long size) {
    const errno_t failed = _chsize_s(descriptor, size);
    errno = failed;
    return failed == 0;
}

bool Replace(const std::string& from, const std::string& to) {
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        errno = ErrnoOf(GetLastError());
        return false;
    }
    ForgetTemporary(from);
    return true;
}

void Remove(const std::string& path) {
    _wunlink(Wide(path).c_str());
    ForgetTemporary(path);
}

void RemoveTemporariesOnInterruption() {
    std::signal(SIGINT, RemoveTemporariesAndEnd);
    std::signal(SIGTERM, RemoveTemporariesAndEnd);
}

// Ctrl+C comes on a thread of its own on Windows; the renames take a moment, and an
// interruption during them removes only files not yet renamed.
InterruptionsHeld::InterruptionsHeld() = default;
InterruptionsHeld::~InterruptionsHeld() = default;

bool IsClosed(int descriptor) {
    const intptr_t handle = _get_osfhandle(descriptor);
    return handle == -1 || handle == -2;
}

bool IsTerminal(int descriptor) {
    return _isatty(descriptor) != 0;
}

void PointAtNullDevice(int descriptor, bool writing) {
    const int null = _wopen(L"NUL", (writing ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
    if (null >= 0 && null != descriptor) {
        _dup2(null, descriptor);
        _close(null);
    }
}

} // namespace tilvane::cli
