#pragma once

#include <string>
#include <string_view>

namespace tilvane::cli {

// Windows speaks UTF-16; tilvane-convert carries names and arguments as UTF-8 bytes.
[[nodiscard]] std::wstring WideFromUtf8(std::string_view text);
[[nodiscard]] std::string Utf8FromWide(std::wstring_view text);

} // namespace tilvane::cli
