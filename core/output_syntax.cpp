/*
 * Turns arrays of 16-bit values into C or GNU assembler source text, or into bare little-endian
 * bytes. WriteValueLines picks the path: bare words go straight to LittleEndianWords, while text
 * goes through a ValueLines. That ValueLines sizes its buffer once, writes ArrayHeader, takes each
 * line through AppendLine, and must end with Finish to trim the spare room and, in C, close the
 * declaration.
 */
#include "core/output_syntax.h"

#include <initializer_list>

namespace tilvane::core {

namespace {

// Digits of the largest line number a 32-bit counter can hold.
constexpr std::size_t kLongestLineNumber = 10;

// The pieces of a text syntax. Bare words are no text: they are written as LittleEndianWords.
const SyntaxPieces& PiecesOf(Syntax syntax) {
    switch (syntax) {
    case Syntax::C:
        return kCPieces;
    case Syntax::GnuAssembler:
    case Syntax::Words:
        return kAssemblerPieces;
    }
    // Reached only by a value outside the enum's three; C's pieces are returned then.
    return kCPieces;
}

} // namespace

std::string ArrayHeader(const TextFormat& format) {
    std::string header;
    const auto add = [&header](std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces) {
            header += piece;
        }
    };
    switch (format.syntax) {
    case Syntax::C:
        add({format.declarationWords, " ", format.arrayName, kArrayOpening, format.lineBreak});
        break;
    case Syntax::GnuAssembler:
        add({"    .section .rodata", format.lineBreak, "    .balign 2", format.lineBreak,
             "    .global ", format.arrayName, format.lineBreak, format.arrayName, ":",
             format.lineBreak});
        break;
    case Syntax::Words:
        break; // bare words have no header
    }
    return header;
}

std::string LittleEndianWords(std::span<const std::uint16_t> words) {
    std::string bytes;
    bytes.reserve(2 * words.size());
    for (const std::uint16_t word : words) {
        // Low byte first: 0x1234 becomes the bytes 0x34 then 0x12.
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    return bytes;
}

ValueLines::ValueLines(std::size_t values, std::size_t lines, const TextFormat& format)
    : format_(format) {
    // Keeps at most the first two characters of the break; AppendLineBreak copies a longer break
    // in full instead.
    std::copy_n(format_.lineBreak.begin(), std::min(format_.lineBreak.size(), lineBreak_.size()),
                lineBreak_.begin());
    const SyntaxPieces& pieces = PiecesOf(format_.syntax);
    // The most a line adds beyond its values. The break counts at least two, because
    // AppendLineBreak always stores two bytes. In C with CR LF that is 3 + 9 + 10 + 0 + 2 = 24.
    const std::size_t lineFrame = pieces.lineIndent.size() + pieces.commentOpening.size() +
                                  kLongestLineNumber + pieces.commentClosing.size() +
                                  std::max(format_.lineBreak.size(), lineBreak_.size());
    const std::string header = ArrayHeader(format_);
    // Room for the header, 8 bytes a value, a full frame a line and the closing; Finish cuts it
    // back to what was used.
    text_.resize(header.size() + values * kValueLength + lines * lineFrame + pieces.closing.size());
    std::copy(header.begin(), header.end(), text_.begin());
    used_ = header.size();
}

std::string ValueLines::Finish() && {
    text_.resize(used_);
    // Assembler lines are whole already: each line's trailing comma was dropped as it was written.
    if (!PiecesOf(format_.syntax).valuesRunOn) {
        return std::move(text_);
    }
    // In C the last comma in the text follows the array's last value; with no values there is
    // none, and nothing is dropped.
    if (const auto lastComma = text_.rfind(','); lastComma != std::string::npos) {
        if (format_.comments) {
            text_[lastComma] = ' ';
        } else {
            text_.erase(lastComma, 1);
        }
    }
    text_ += kArrayClosing;
    return std::move(text_);
}

std::string WriteValueLines(std::span<const std::uint16_t> values, std::size_t lineLength,
                            const TextFormat& format) {
    if (!IsText(format.syntax)) {
        return LittleEndianWords(values);
    }
    // A length of 0 is taken as 1, so the loop advances and the line count below never divides by
    // zero.
    const std::size_t length = std::max<std::size_t>(lineLength, 1);
    // Lines rounded up: 10 values, 4 a line, give 3 lines, the last holding 2.
    ValueLines text(values.size(), (values.size() + length - 1) / length, format);
    for (std::size_t first = 0; first < values.size(); first += length) {
        text.AppendLine(values.subspan(first, std::min(length, values.size() - first)));
    }
    return std::move(text).Finish();
}

} // namespace tilvane::core
