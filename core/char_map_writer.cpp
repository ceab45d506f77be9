#include "core/char_map_writer.h"

#include <charconv>

namespace tilvane::core {

namespace {

// Digits of the largest tile number a 32-bit counter can hold.
constexpr std::size_t kLongestTileNumber = 10;

} // namespace

std::string CharMapHeader(const CharMapFormat& format) {
    std::string header;
    for (const std::string_view piece : {kDeclarationStart, kElementType, std::string_view(" "),
                                         format.arrayName, kArrayOpening, format.lineBreak}) {
        header += piece;
    }
    return header;
}

std::size_t CharMapText::LongestTileLine() const {
    return kTileIndent.size() + kTileEdge * kRowLength + kTileComment.size() + kLongestTileNumber +
           format_.lineBreak.size();
}

CharMapText::CharMapText(long long tileCount, const CharMapFormat& format) : format_(format) {
    const std::string header = CharMapHeader(format_);
    const auto tiles = static_cast<std::size_t>(tileCount > 0 ? tileCount : 0);
    text_.resize(header.size() + tiles * LongestTileLine() + kCharMapFooter.size());
    Append(header);
}

void CharMapText::EndTile() {
    if (format_.comments) {
        Append(kTileComment);
        char* end = text_.data() + text_.size();
        used_ = static_cast<std::size_t>(std::to_chars(text_.data() + used_, end, tileNumber_).ptr -
                                         text_.data());
    }
    Append(format_.lineBreak);
}

std::string CharMapText::Finish() && {
    text_.resize(used_);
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
    CharMapText text(static_cast<long long>(tiles.size()), format);
    for (const Tile& tile : tiles) {
        text.BeginTile();
        for (const std::uint16_t row : tile) {
            text.AppendRow(row);
        }
        text.EndTile();
    }
    return std::move(text).Finish();
}

} // namespace tilvane::core
