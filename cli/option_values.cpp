/*
 * Parses and writes option values: trimmed decimal ints through from_chars, comma lists as views
 * into the caller's text, WxH sizes from two WholeNumber reads, and RRGGBB colours through the
 * shared hex digit table.
 */
#include "cli/option_values.h"

#include "core/hex_digits.h"
#include "core/white_space.h"

#include <charconv>

namespace tilvane::cli {

std::optional<int> WholeNumber(std::string_view text) {
    text = core::Trimmed(text);
    // from_chars takes no '+', so one is dropped, but not before a '-': "+-5" keeps its '+' and
    // fails, and a lone "+" is left to fail.
    if (text.starts_with('+') && text.size() > 1 && text[1] != '-') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A trailing byte, as in "12px", or a value past an int gives none.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // Past the last comma, comma - start wraps, and substr takes the rest: "a,,b" gives "a",
        // "", "b".
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

WrittenSize ReadWxH(std::string_view text) {
    const std::size_t by = text.find('x');
    if (by == std::string_view::npos) {
        return {};
    }
    return {WholeNumber(text.substr(0, by)), WholeNumber(text.substr(by + 1))};
}

std::optional<core::Argb> ParseRrggbb(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
    if (text.size() != 6) {
        return std::nullopt;
    }
    core::Argb colour = 0xFF000000u;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int digit = core::HexDigitValue(text[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        // The first digit fills the top nibble: "1A2B3C" gives 0xFF1A2B3C, with alpha kept at FF.
        colour |= static_cast<core::Argb>(digit) << (4 * (5 - i));
    }
    return colour;
}

std::string HexColour(core::Argb colour) {
    std::string text;
    // Alpha is dropped; only the six lower nibbles are written, highest first.
    for (int shift = 20; shift >= 0; shift -= 4) {
        text += core::kHexDigits[(colour >> shift) & 0xF];
    }
    return text;
}

} // namespace tilvane::cli
