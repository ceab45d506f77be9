/*
 * Builds the single-quoted, one-line form of text that messages show.
 */
#include "core/quoted_text.h"

#include "core/hex_digits.h"

namespace tilvane::core {

std::string QuotedText(std::string_view text, std::size_t longest) {
    std::string quoted(1, '\'');
    // The cut counts input bytes, so escapes can make the quoted text longer than `longest`.
    for (const char c : text.substr(0, longest)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            quoted += "\\x";
            quoted += kHexDigits[byte >> 4];
            quoted += kHexDigits[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    if (text.size() > longest) {
        quoted += "...";
    }
    return quoted + '\'';
}

} // namespace tilvane::core
