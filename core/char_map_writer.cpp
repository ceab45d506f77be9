#include "core/char_map_writer.h"

#include "core/tile_map.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>

namespace tilvane::core {

namespace {

// Digits of the largest tile number a 32-bit counter can hold.
constexpr std::size_t kLongestTileNumber = 10;

// The two hex digits of every byte, so a row value is written as two copies of two characters.
struct HexPairs {
    std::array<std::array<char, 2>, 256> ofByte{};
};

constexpr HexPairs kHexPairs = [] {
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    HexPairs pairs;
    for (std::size_t byte = 0; byte < pairs.ofByte.size(); ++byte) {
        pairs.ofByte[byte] = {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    }
    return pairs;
}();

} // namespace

struct SyntaxPieces {
    std::string_view tileIndent;     // before a tile's first value
    bool valuesRunOn;                // a comma after every value but the array's last
    std::string_view commentOpening; // before a tile's number
    std::string_view commentClosing; // after it
    std::string_view closing;        // after the last line
};

constexpr SyntaxPieces kCPieces{"   ", true, " // Char ", "", kCharMapFooter};
// C comments, which the GNU assembler of every target takes.
constexpr SyntaxPieces kAssemblerPieces{"    .hword", false, " /* Char ", " */", ""};

constexpr const SyntaxPieces& PiecesOf(Syntax syntax) {
    return syntax == Syntax::C ? kCPieces : kAssemblerPieces;
}

std::string CharMapHeader(const CharMapFormat& format) {
    std::string header;
    const auto add = [&header](std::initializer_list<std::string_view> pieces) {
        for (const std::string_view piece : pieces) {
            header += piece;
        }
    };
    if (format.syntax == Syntax::C) {
        add({format.declarationWords, " ", format.arrayName, kArrayOpening, format.lineBreak});
    } else {
        add({"    .section .rodata", format.lineBreak, "    .balign 2", format.lineBreak,
             "    .global ", format.arrayName, format.lineBreak, format.arrayName, ":",
             format.lineBreak});
    }
    return header;
}

std::string_view TileIndent(Syntax syntax) {
    return PiecesOf(syntax).tileIndent;
}

std::size_t CharMapText::LongestTileLine() const {
    const SyntaxPieces& pieces = PiecesOf(format_.syntax);
    return pieces.tileIndent.size() + kTileEdge * kRowLength + pieces.commentOpening.size() +
           kLongestTileNumber + pieces.commentClosing.size() + format_.lineBreak.size();
}

CharMapText::CharMapText(long long tileCount, const CharMapFormat& format) : format_(format) {
    std::copy_n(format_.lineBreak.begin(), std::min(format_.lineBreak.size(), lineBreak_.size()),
                lineBreak_.begin());
    const std::string header = CharMapHeader(format_);
    const auto tiles = static_cast<std::size_t>(tileCount > 0 ? tileCount : 0);
    text_.resize(header.size() + tiles * LongestTileLine() +
                 PiecesOf(format_.syntax).closing.size());
    std::copy(header.begin(), header.end(), text_.begin());
    used_ = header.size();
}

// The writing position stays in a local variable while the line is written: held in this object,
// every character stored could have changed it as far as the compiler knows, and it would be
// read back from memory after each one.
void CharMapText::AppendTile(const Tile& tile) {
    ++tileNumber_;
    used_ = static_cast<std::size_t>((format_.syntax == Syntax::C
                                          ? AppendTileIn<kCPieces>(tile)
                                          : AppendTileIn<kAssemblerPieces>(tile)) -
                                     text_.data());
}

// The syntax's pieces are constants here, so each is copied inline, as a fixed number of bytes.
template <const SyntaxPieces& Pieces> char* CharMapText::AppendTileIn(const Tile& tile) {
    char* out = text_.data() + used_;
    std::memcpy(out, Pieces.tileIndent.data(), Pieces.tileIndent.size());
    out += Pieces.tileIndent.size();
    for (const std::uint16_t row : tile) {
        std::memcpy(out, " 0x", 3);
        std::memcpy(out + 3, kHexPairs.ofByte[row >> 8].data(), 2);
        std::memcpy(out + 5, kHexPairs.ofByte[row & 0xFF].data(), 2);
        out[7] = ',';
        out += kRowLength;
    }
    if constexpr (!Pieces.valuesRunOn) {
        --out; // a line's own list of values ends with its last
    }
    if (format_.comments) {
        std::memcpy(out, Pieces.commentOpening.data(), Pieces.commentOpening.size());
        out = std::to_chars(out + Pieces.commentOpening.size(), text_.data() + text_.size(),
                            tileNumber_)
                  .ptr;
        std::memcpy(out, Pieces.commentClosing.data(), Pieces.commentClosing.size());
        out += Pieces.commentClosing.size();
    }
    // A line break of one or two characters (LF, CR LF) is copied as two, without a call to the
    // library's copy, which would cost more than the rest of the line's bookkeeping; the buffer
    // has room, being sized for the longest line.
    if (format_.lineBreak.size() <= lineBreak_.size()) {
        std::memcpy(out, lineBreak_.data(), lineBreak_.size());
        return out + format_.lineBreak.size();
    }
    return std::copy(format_.lineBreak.begin(), format_.lineBreak.end(), out);
}

std::string CharMapText::Finish() && {
    text_.resize(used_);
    if (!PiecesOf(format_.syntax).valuesRunOn) {
        return std::move(text_);
    }
    if (const auto lastComma = text_.rfind(','); lastComma != std::string::npos) {
        if (format_.comments) {
            text_[lastComma] = ' ';
        } else {
            text_.erase(lastComma, 1);
        }
    }
    text_ += kCharMapFooter;
    return std::move(text_);
}

std::string WriteCharMap(const std::vector<Tile>& tiles, const CharMapFormat& format) {
    if (format.syntax == Syntax::Words) {
        return LittleEndianWords(RowValues(tiles));
    }
    CharMapText text(static_cast<long long>(tiles.size()), format);
    for (const Tile& tile : tiles) {
        text.AppendTile(tile);
    }
    return std::move(text).Finish();
}

} // namespace tilvane::core
