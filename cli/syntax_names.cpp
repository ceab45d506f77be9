/*
 * Looks up and lists the --format words from kSyntaxNames, in its row order.
 */
#include "cli/syntax_names.h"

#include <algorithm>

namespace tilvane::cli {

std::optional<core::Syntax> SyntaxNamed(std::string_view word) {
    const auto named = std::ranges::find(kSyntaxNames, word, &SyntaxName::word);
    return named != kSyntaxNames.end() ? std::optional(named->syntax) : std::nullopt;
}

std::string SyntaxWords(std::string_view separator, std::string_view last) {
    std::string words;
    for (std::size_t i = 0; i < kSyntaxNames.size(); ++i) {
        if (i > 0) {
            // Only the gap before the final word takes last: with three rows, c, separator, asm,
            // last, bin; with one row, neither is used.
            words += i + 1 == kSyntaxNames.size() ? last : separator;
        }
        words += kSyntaxNames[i].word;
    }
    return words;
}

std::string SyntaxHelp() {
    std::string help;
    for (const SyntaxName& name : kSyntaxNames) {
        // The first entry takes no leading "; ", and the whole list ends with a full stop.
        help += (help.empty() ? "" : "; ") + std::string(name.word) + ": " + std::string(name.help);
    }
    return help + ".";
}

} // namespace tilvane::cli
