#include "core/char_data_reader.h"

#include "core/quoted_text.h"
#include "core/white_space.h"

#include <algorithm>
#include <charconv>

namespace tilvane::core {

namespace {

constexpr std::uint32_t kLargestWord = 0xFFFF;

// A line ends with LF, CR LF or CR alone, as writers on every system end them.
bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

// The text with every comment turned into spaces, line breaks kept, so positions and line
// numbers stay those of the text.
std::string WithoutComments(std::string_view text) {
    std::string plain(text);
    for (std::size_t i = 0; i + 1 < plain.size(); ++i) {
        if (plain[i] == '/' && plain[i + 1] == '/') {
            for (; i < plain.size() && !IsLineBreak(plain[i]); ++i) {
                plain[i] = ' ';
            }
        } else if (plain[i] == '/' && plain[i + 1] == '*') {
            const std::size_t end = plain.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? plain.size() : end + 2;
            for (; i < stop; ++i) {
                if (!IsLineBreak(plain[i])) {
                    plain[i] = ' ';
                }
            }
            --i;
        }
    }
    return plain;
}

// The line `at` stands on, counting CR LF, LF and CR alone as one line break each.
std::string OnLine(std::string_view text, std::size_t at) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
        }
    }
    return "line " + std::to_string(line);
}

// The last character before `at` that is not white space, or '\0'.
char LastBefore(std::string_view text, std::size_t at) {
    while (at > 0 && IsSpace(text[at - 1])) {
        --at;
    }
    return at > 0 ? text[at - 1] : '\0';
}

// The longest part of a token an error line shows.
constexpr std::size_t kLongestTokenShown = 24;

// A token as an error line shows it: quoted and cut short when long.
std::string Quoted(std::string_view token) {
    return QuotedText(token, kLongestTokenShown);
}

// One value: hexadecimal after 0x, or decimal without a leading zero; at most 0xFFFF.
Outcome<std::uint16_t> ParseValue(std::string_view token) {
    const bool hex = token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
    const std::string_view digits = hex ? token.substr(2) : token;
    if (!hex && digits.size() > 1 && digits[0] == '0') {
        return Refusal{Quoted(token) + " has a leading zero, which C reads as octal"};
    }
    std::uint64_t number = 0;
    const auto [end, problem] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number, hex ? 16 : 10);
    if (digits.empty() || end != digits.data() + digits.size() ||
        (problem != std::errc() && problem != std::errc::result_out_of_range)) {
        return Refusal{Quoted(token) + " is not a number"};
    }
    if (problem == std::errc::result_out_of_range || number > kLargestWord) {
        return Refusal{Quoted(token) + " is over 0xFFFF"};
    }
    return static_cast<std::uint16_t>(number);
}

} // namespace

WordsRead ReadCArray(std::string_view text) {
    const std::string plain = WithoutComments(text);
    // The array's opening: "] = {", white space allowed between.
    std::size_t open = plain.find('{');
    while (open != std::string::npos) {
        const std::size_t equals = plain.find_last_not_of(" \t\r\n\f\v", open - 1);
        if (open > 0 && equals != std::string::npos && plain[equals] == '=' &&
            LastBefore(plain, equals) == ']') {
            break;
        }
        open = plain.find('{', open + 1);
    }
    const std::size_t close = open == std::string::npos ? open : plain.find('}', open);
    if (close == std::string::npos) {
        return Refusal{"it holds no C array (\"name[] = { ... }\")"};
    }
    std::vector<std::uint16_t> words;
    std::size_t start = open + 1;
    while (start <= close) {
        const std::size_t comma = std::min(plain.find(',', start), close);
        const std::string_view token =
            Trimmed(std::string_view(plain).substr(start, comma - start));
        const bool lastOne = comma == close;
        if (token.empty()) {
            // Only the place after the last comma may be empty, and a first value too when there
            // is none at all.
            if (!lastOne || (words.empty() && LastBefore(plain, comma) == ',')) {
                return Refusal{OnLine(plain, comma) + ": a value is missing between two commas"};
            }
            break;
        }
        const Outcome<std::uint16_t> value = ParseValue(token);
        if (!value) {
            return Refusal{OnLine(plain, static_cast<std::size_t>(token.data() - plain.data())) +
                           ": " + value.Reason()};
        }
        words.push_back(*value);
        start = comma + 1;
    }
    return words;
}

WordsRead ReadAssembler(std::string_view text) {
    constexpr std::string_view kValuesDirective = ".hword";
    const std::string plain = WithoutComments(text);
    const std::string_view all(plain);
    std::vector<std::uint16_t> words;
    std::size_t lineStart = 0;
    while (lineStart < all.size()) {
        const std::size_t lineEnd = std::min(all.find_first_of("\r\n", lineStart), all.size());
        std::string_view line = Trimmed(all.substr(lineStart, lineEnd - lineStart));
        const auto at = [&all](std::string_view part) {
            return static_cast<std::size_t>(part.data() - all.data());
        };
        // A label may stand before a directive on its line.
        if (const std::size_t colon = line.find(':');
            colon != std::string_view::npos &&
            line.substr(0, colon).find_first_of(" \t.,") == std::string_view::npos) {
            line = Trimmed(line.substr(colon + 1));
        }
        const bool values =
            line.starts_with(kValuesDirective) &&
            (line.size() == kValuesDirective.size() || IsSpace(line[kValuesDirective.size()]));
        if (values) {
            std::string_view rest = line.substr(kValuesDirective.size());
            while (true) {
                const std::size_t comma = std::min(rest.find(','), rest.size());
                const std::string_view token = Trimmed(rest.substr(0, comma));
                if (token.empty()) {
                    return Refusal{OnLine(all, at(rest)) + ": a value is missing"};
                }
                const Outcome<std::uint16_t> value = ParseValue(token);
                if (!value) {
                    return Refusal{OnLine(all, at(token)) + ": " + value.Reason()};
                }
                words.push_back(*value);
                if (comma == rest.size()) {
                    break;
                }
                rest = rest.substr(comma + 1);
            }
        } else if (!line.empty() && !line.starts_with('.')) {
            return Refusal{OnLine(all, at(line)) + ": " + Quoted(line) +
                           " is no assembler directive or label"};
        }
        lineStart = lineEnd + 1;
    }
    return words;
}

WordsRead ReadCharText(std::string_view text) {
    const std::string plain = WithoutComments(text);
    const bool assembler =
        plain.find('{') == std::string::npos && plain.find(".hword") != std::string::npos;
    return assembler ? ReadAssembler(text) : ReadCArray(text);
}

WordsRead ReadLittleEndianWords(std::string_view bytes) {
    if (bytes.size() % 2 != 0) {
        return Refusal{std::to_string(bytes.size()) + " bytes, an odd number, are no 16-bit words"};
    }
    std::vector<std::uint16_t> words;
    words.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        words.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) |
                                                   static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return words;
}

} // namespace tilvane::core
