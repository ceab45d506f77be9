/*
 * Converts between UTF-8 and UTF-16 with the Windows API in two passes. The first call, given no
 * buffer, returns the length needed, and the second fills a string of exactly that length.
 */
#include "cli/windows_text.h"

#include <windows.h>

namespace tilvane::cli {

std::wstring WideFromUtf8(std::string_view text) {
    // Empty text returns at once, before any API call.
    if (text.empty()) {
        return {};
    }
    // The explicit size, rather than -1, keeps any terminator out of both the count and the
    // result.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}

} // namespace tilvane::cli
