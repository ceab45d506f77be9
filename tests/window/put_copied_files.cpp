// Puts files on the Windows clipboard as Explorer does when they are copied: CF_HDROP, a
// DROPFILES header and the names in UTF-16, each ended by a NUL and the list by another, and
// FileNameW, the first name alone. Windows only. Usage: put_copied_files FILE...
#include <cstring>
#include <string>
#include <windows.h>

// DROPFILES, after the system's own header it builds on.
#include <shlobj.h>

namespace {

std::wstring Wide(const char* utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
    return wide; // with its NUL
}

HGLOBAL GlobalCopy(const void* header, std::size_t headerSize, const std::wstring& names) {
    const std::size_t namesSize = names.size() * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, headerSize + namesSize);
    auto* bytes = static_cast<char*>(GlobalLock(memory));
    if (headerSize > 0) {
        std::memcpy(bytes, header, headerSize);
    }
    std::memcpy(bytes + headerSize, names.data(), namesSize);
    GlobalUnlock(memory);
    return memory;
}

} // namespace

int main(int argc, char** argv) {
    std::wstring names;
    for (int i = 1; i < argc; ++i) {
        names += Wide(argv[i]);
    }
    names += L'\0';
    DROPFILES header{};
    header.pFiles = sizeof(header);
    header.fWide = TRUE;
    // Content put there without an owner window is dropped by Windows.
    const HWND owner =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (owner == nullptr || !OpenClipboard(owner)) {
        return 1;
    }
    const bool put =
        EmptyClipboard() &&
        SetClipboardData(CF_HDROP, GlobalCopy(&header, sizeof(header), names)) != nullptr &&
        (argc < 2 || SetClipboardData(RegisterClipboardFormatW(L"FileNameW"),
                                      GlobalCopy(nullptr, 0, Wide(argv[1]))) != nullptr);
    CloseClipboard();
    return put ? 0 : 1;
}
