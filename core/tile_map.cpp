#include "core/tile_map.h"

#include <algorithm>

namespace tilvane::core {

namespace {

void AppendHex(std::string& text, std::uint16_t value) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    text += "0x";
    for (int shift = 12; shift >= 0; shift -= 4) {
        text += kHexDigits[(value >> shift) & 0xF];
    }
}

} // namespace

std::vector<std::uint16_t> MapEntries(const std::vector<Placement>& placements, int base,
                                      int palette) {
    std::vector<std::uint16_t> entries;
    entries.reserve(placements.size());
    for (const Placement& placement : placements) {
        entries.push_back(PackMapEntry(base + placement.charIndex, placement, palette));
    }
    return entries;
}

std::string WriteMap(const std::vector<std::uint16_t>& entries, int rowLength,
                     const CharMapFormat& format) {
    if (format.syntax == Syntax::Words) {
        return LittleEndianWords(entries);
    }
    std::string text = CharMapHeader(format);
    const bool c = format.syntax == Syntax::C;
    const auto length = static_cast<std::size_t>(std::max(rowLength, 1));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool rowStart = i % length == 0;
        const bool rowEnd = (i + 1) % length == 0 || i + 1 == entries.size();
        text += rowStart ? std::string(TileIndent(format.syntax)) + " " : " ";
        AppendHex(text, entries[i]);
        // In C the values run on to the array's last; in assembler each line is a list of its own.
        if (c ? i + 1 < entries.size() : !rowEnd) {
            text += ',';
        }
        if (rowEnd) {
            text += format.lineBreak;
        }
    }
    return c ? text += kCharMapFooter : text;
}

std::string LittleEndianWords(const std::vector<std::uint16_t>& words) {
    std::string bytes;
    bytes.reserve(2 * words.size());
    for (const std::uint16_t word : words) {
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    return bytes;
}

} // namespace tilvane::core
