#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tilvane::core {

// Text as a one-line message shows it: between single quotes, cut after `longest` bytes with
// "..." when longer, and every control byte (a line break, an escape that a terminal would act
// on, a NUL that would end the line early) written as \n, \r, \t or \xHH, so the message stays
// one line of plain text.
[[nodiscard]] std::string QuotedText(std::string_view text,
                                     std::size_t longest = std::string_view::npos);

} // namespace tilvane::core
