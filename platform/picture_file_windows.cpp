/*
 * Opens a picture file on Windows for mapping. It checks by name that the path is an ordinary
 * file, then opens it with read, write and delete sharing. It rejects anything that is not on
 * disk, is empty, or is larger than kLargestPictureBytes. It reads the leading signature bytes
 * into a string, then passes the handle to a C runtime descriptor that picture::MappedFile::Map
 * maps at the file's full size. Handle closes the file on each early return until the descriptor
 * takes it over.
 */
#include "picture/picture_format.h"
#include "picture/picture_limits.h"
#include "platform/picture_file.h"

#include <QString>
#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <utility>
#include <windows.h>

namespace tilvane::platform {

namespace {

// Closes a handle when it goes.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (IsOpen()) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    [[nodiscard]] bool IsOpen() const {
        // Both values count as closed: CreateFileW fails with INVALID_HANDLE_VALUE, and Release
        // leaves nullptr.
        return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE;
    }
    [[nodiscard]] HANDLE Get() const { return handle_; }
    // The handle, no longer closed here.
    [[nodiscard]] HANDLE Release() { return std::exchange(handle_, nullptr); }

  private:
    HANDLE handle_;
};

// An ordinary file by its name alone: no folder, no device.
bool NamesAnOrdinaryFile(const std::wstring& name) {
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    return GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &attributes) != 0 &&
           (attributes.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

} // namespace

std::optional<PictureFile> PictureFile::Open(const std::string& path) {
    // The UTF-8 path becomes the wide string that the W functions take.
    const std::wstring name = QString::fromUtf8(path).toStdWString();
    if (!NamesAnOrdinaryFile(name)) {
        return std::nullopt;
    }
    Handle file(CreateFileW(name.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // A zero size is refused here, so the signature read below always asks for at least one byte.
    if (!file.IsOpen() || GetFileType(file.Get()) != FILE_TYPE_DISK ||
        GetFileSizeEx(file.Get(), &size) == 0 || size.QuadPart <= 0 ||
        size.QuadPart > picture::kLargestPictureBytes) {
        return std::nullopt;
    }
    const auto bytes = static_cast<std::size_t>(size.QuadPart);
    // A 3-byte file reads 3 bytes; a longer file reads only kFormatSignatureBytes.
    std::string start(std::min(bytes, picture::kFormatSignatureBytes), '\0');
    DWORD read = 0;
    // A short read fails as surely as an error does.
    if (ReadFile(file.Get(), start.data(), static_cast<DWORD>(start.size()), &read, nullptr) == 0 ||
        read != start.size()) {
        return std::nullopt;
    }
    // The descriptor takes the handle over, and closes it.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file.Get()), _O_RDONLY);
    if (descriptor < 0) {
        return std::nullopt;
    }
    // The handle is released only once the descriptor exists. Before that, Handle still closes it
    // on failure; after it, closing both would close it twice.
    static_cast<void>(file.Release());
    std::optional<picture::MappedFile> mapped = picture::MappedFile::Map(descriptor, size.QuadPart);
    // The descriptor is closed whether or not Map succeeded.
    _close(descriptor);
    if (!mapped) {
        return std::nullopt;
    }
    return PictureFile(std::move(*mapped), std::move(start));
}

} // namespace tilvane::platform
