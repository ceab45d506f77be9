#pragma once

#include "core/hex_digits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane::core {

// How chars and maps are written: as a C array declaration; as GNU assembler directives that the
// assembler of every target reads (a read-only section, 2-byte alignment, a global label, then
// ".hword" lines); or as the bare 16-bit values, little-endian, two bytes each, no text at all.
// Each choice among them is a switch without a default, so the compiler names every place a new
// syntax must be taught.
enum class Syntax { C, GnuAssembler, Words };

// Whether the syntax is text (C or assembler), rather than bare words.
[[nodiscard]] constexpr bool IsText(Syntax syntax) {
    switch (syntax) {
    case Syntax::C:
    case Syntax::GnuAssembler:
        return true;
    case Syntax::Words:
        return false;
    }
    return false;
}

// The declaration reads "static HWORD <name>[] = {", a line break, a line of values after
// another, then "};".
inline constexpr std::string_view kDeclarationWords = "static HWORD";
inline constexpr std::string_view kElementType = kDeclarationWords.substr(7);
inline constexpr std::string_view kArrayOpening = "[] = {";
inline constexpr std::string_view kArrayClosing = "};";
inline constexpr std::string_view kLineBreak = "\r\n";
inline constexpr std::string_view kLineFeed = "\n";
inline constexpr std::string_view kCharMapName = "chCharMap";

// Whether the syntax declares its arrays with C's words ("static HWORD" or --type's).
[[nodiscard]] constexpr bool TakesDeclarationWords(Syntax syntax) {
    switch (syntax) {
    case Syntax::C:
        return true;
    case Syntax::GnuAssembler:
    case Syntax::Words:
        return false;
    }
    return false;
}

// How an array of values is written. The defaults are the window's: the array chCharMap, CR LF
// line breaks, each line's number as a comment, in C declared "static HWORD". The name must be
// a C identifier, and the declaration words C words separated by single spaces; the caller
// checks both.
struct TextFormat {
    std::string_view arrayName = kCharMapName;
    std::string_view lineBreak = kLineBreak;
    bool comments = true;
    Syntax syntax = Syntax::C;
    std::string_view declarationWords = kDeclarationWords;
};

// What a syntax writes around the values of a line; the header and the bare words are written
// apart.
struct SyntaxPieces {
    std::string_view lineIndent;     // before a line's first value
    bool valuesRunOn;                // a comma after every value but the array's last
    std::string_view commentOpening; // before a line's number
    std::string_view commentClosing; // after it
    std::string_view closing;        // after the last line
};

inline constexpr SyntaxPieces kCPieces{"   ", true, " // Char ", "", kArrayClosing};
// C comments, which the GNU assembler of every target takes.
inline constexpr SyntaxPieces kAssemblerPieces{"    .hword", false, " /* Char ", " */", ""};

// The text before the first line of values: "static HWORD <name>[] = {" and the line break, or
// the assembler's section, alignment, global and label lines.
[[nodiscard]] std::string ArrayHeader(const TextFormat& format);

// 16-bit words as little-endian bytes, nothing else: the Words syntax.
[[nodiscard]] std::string LittleEndianWords(std::span<const std::uint16_t> words);

// The two hex digits of every byte, so a value is written as two copies of two characters.
struct HexPairs {
    std::array<std::array<char, 2>, 256> ofByte{};
};
inline constexpr HexPairs kHexPairs = [] {
    HexPairs pairs;
    for (std::size_t byte = 0; byte < pairs.ofByte.size(); ++byte) {
        pairs.ofByte[byte] = {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    }
    return pairs;
}();

// An array of 16-bit values written as text in C or assembler, a line of them at a time, each
// value " 0xHHHH,". Writes into a buffer sized once for the whole array, so no value costs an
// allocation or a formatting call.
class ValueLines {
  public:
    ValueLines(std::size_t values, std::size_t lines, const TextFormat& format);

    // A line: the indent (in assembler the ".hword" directive), its values, with comments on
    // the line's number as a comment (counted from 0), and the line break.
    template <std::size_t Extent> void AppendLine(std::span<const std::uint16_t, Extent> values) {
        char* end = nullptr;
        switch (format_.syntax) {
        case Syntax::C:
            end = AppendLineIn<kCPieces>(values);
            break;
        // Bare words are no text: they are written as LittleEndianWords.
        case Syntax::GnuAssembler:
        case Syntax::Words:
            end = AppendLineIn<kAssemblerPieces>(values);
            break;
        }
        used_ = static_cast<std::size_t>(end - text_.data());
    }

    // C: drops the comma after the very last value (a space stands in its place with comments
    // on, so the comment keeps its column) and closes the declaration, with no line break after
    // it. Assembler: every line is whole already, its line break included.
    [[nodiscard]] std::string Finish() &&;

  private:
    // " 0xHHHH," for every value.
    static constexpr std::size_t kValueLength = 8;

    // The writing position stays in a local variable while the line is written: held in this
    // object, every character stored could have changed it as far as the compiler knows, and it
    // would be read back from memory after each one. The syntax's pieces are constants here, so
    // each is copied inline, as a fixed number of bytes.
    template <const SyntaxPieces& Pieces, std::size_t Extent>
    char* AppendLineIn(std::span<const std::uint16_t, Extent> values) {
        char* out = text_.data() + used_;
        out = Copied(out, Pieces.lineIndent);
        for (const std::uint16_t value : values) {
            out = AppendValue(out, value);
        }
        if constexpr (!Pieces.valuesRunOn) {
            if (!values.empty()) {
                --out; // a line's own list of values ends with its last
            }
        }
        ++lineNumber_;
        if (format_.comments) {
            out = AppendNumber(Copied(out, Pieces.commentOpening), lineNumber_);
            out = Copied(out, Pieces.commentClosing);
        }
        return AppendLineBreak(out);
    }

    static char* Copied(char* out, std::string_view piece) {
        std::memcpy(out, piece.data(), piece.size());
        return out + piece.size();
    }

    static char* AppendValue(char* out, std::uint16_t value) {
        std::memcpy(out, " 0x", 3);
        std::memcpy(out + 3, kHexPairs.ofByte[value >> 8].data(), 2);
        std::memcpy(out + 5, kHexPairs.ofByte[value & 0xFF].data(), 2);
        out[7] = ',';
        return out + kValueLength;
    }

    char* AppendNumber(char* out, int number) {
        return std::to_chars(out, text_.data() + text_.size(), number).ptr;
    }

    // A line break of one or two characters (LF, CR LF) is copied as two, without a call to the
    // library's copy, which would cost more than the rest of the line's bookkeeping; the buffer
    // has room, being sized for the longest line.
    char* AppendLineBreak(char* out) {
        if (format_.lineBreak.size() <= lineBreak_.size()) {
            std::memcpy(out, lineBreak_.data(), lineBreak_.size());
            return out + format_.lineBreak.size();
        }
        return std::copy(format_.lineBreak.begin(), format_.lineBreak.end(), out);
    }

    std::string text_;
    std::size_t used_ = 0;
    int lineNumber_ = -1;
    TextFormat format_;
    std::array<char, 2> lineBreak_{};
};

// The values written as `format` says: in C or assembler a line of `lineLength` of them after
// another (the last line may be shorter), as words two bytes a value.
[[nodiscard]] std::string WriteValueLines(std::span<const std::uint16_t> values,
                                          std::size_t lineLength, const TextFormat& format);

} // namespace tilvane::core
