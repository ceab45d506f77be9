/*
 * Builds the text of a make rule from the names a run wrote and read, and refuses names that no
 * escape can spell for both make and ninja. DepfileText joins each list with spaces through
 * Joined, which escapes each name with Escaped. JudgeDepfileNames passes every name to JudgeName,
 * which checks each character with WhyUnspellable. DepfileText checks nothing itself, so a name it
 * cannot spell is caught only by JudgeDepfileNames.
 */
#include "cli/depfile.h"

#include "core/quoted_text.h"

#include <algorithm>
#include <string_view>

namespace tilvane::cli {

namespace {

std::string Escaped(const std::string& name) {
    std::string escaped;
    std::size_t backslashes = 0; // the run of backslashes just met
    for (const char c : name) {
        if (c == ' ') {
            escaped.append(backslashes + 1, '\\');
        } else if (c == '#' || c == ':') {
            escaped += '\\';
        } else if (c == '$') {
            // '$' is doubled to "$$".
            escaped += '$';
        }
        escaped += c;
        // Any other character ends the run, so only backslashes directly before a space are
        // doubled.
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return escaped;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += Escaped(name);
    }
    return joined;
}

// The printable characters ninja takes for a break between names, whatever stands before them.
constexpr std::string_view kNinjaBreaks = "\"&'*<>?^`|";

// What makes a character of a name unspellable in a rule, or nothing.
std::string WhyUnspellable(char c, bool target) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n' || c == '\r') {
        return "a line break, which ends the rule";
    }
    if (c == ';') {
        return "';', after which make reads a recipe";
    }
    if (c == '%' && target) {
        return "'%', which makes the rule a pattern rule";
    }
    // Bytes below 0x20 (tab included) and 0x7F are the control bytes.
    if (byte < 0x20 || byte == 0x7F || kNinjaBreaks.find(c) != std::string_view::npos) {
        return core::QuotedText(std::string_view(&c, 1)) +
               ", which ninja reads as a break between names";
    }
    return {};
}

// Refused when a name cannot stand in the rule.
core::Outcome<> JudgeName(const std::string& name, bool target) {
    const std::string start =
        "--depfile cannot name " + core::QuotedText(name) + " in a make rule: ";
    // A trailing backslash is refused here because no escape applied by Escaped can keep ninja
    // from reading it as an escape.
    if (name.ends_with('\\')) {
        return core::Refusal{start + "ninja reads a backslash that ends a name as an escape."};
    }
    for (const char c : name) {
        if (std::string why = WhyUnspellable(c, target); !why.empty()) {
            return core::Refusal{start + "it holds " + why + "."};
        }
    }
    return {};
}

} // namespace

std::string DepfileText(const std::vector<std::string>& targets,
                        const std::vector<std::string>& prerequisites) {
    // The colon is written even with no prerequisites, giving "out.h:" and a line feed.
    std::string rule = Joined(targets) + ":";
    if (!prerequisites.empty()) {
        rule += ' ';
        rule += Joined(prerequisites);
    }
    return rule + '\n';
}

core::Outcome<> JudgeDepfileNames(const std::vector<std::string>& targets,
                                  const std::vector<std::string>& prerequisites) {
    // Targets are judged before prerequisites, and only targets refuse '%'. The first refusal met
    // is returned.
    for (const auto& [names, target] : {std::pair{&targets, true}, {&prerequisites, false}}) {
        for (const std::string& name : *names) {
            if (core::Outcome<> spelt = JudgeName(name, target); !spelt) {
                return spelt;
            }
        }
    }
    return {};
}

} // namespace tilvane::cli
