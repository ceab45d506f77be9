#include "char_map_writer.h"

#include <charconv>

namespace tilvane {

namespace {

// Digits of the largest tile number a 32-bit counter can hold.
constexpr std::size_t kLongestTileNumber = 10;

} // namespace

std::size_t CharMapText::LongestTileLine() {
    return kTileIndent.size() + kTileEdge * kRowLength + kTileComment.size() + kLongestTileNumber +
           kLineBreak.size();
}

CharMapText::CharMapText(long long tileCount, bool comments) : comments_(comments) {
    const auto tiles = static_cast<std::size_t>(tileCount > 0 ? tileCount : 0);
    text_.resize(kCharMapHeader.size() + tiles * LongestTileLine() + kCharMapFooter.size());
    Append(kCharMapHeader);
}

void CharMapText::EndTile() {
    if (comments_) {
        Append(kTileComment);
        char* end = text_.data() + text_.size();
        used_ = static_cast<std::size_t>(std::to_chars(text_.data() + used_, end, tileNumber_).ptr -
                                         text_.data());
    }
    Append(kLineBreak);
}

std::string CharMapText::Finish() && {
    text_.resize(used_);
    if (const auto lastComma = text_.rfind(','); lastComma != std::string::npos) {
        if (comments_) {
            text_[lastComma] = ' ';
        } else {
            text_.erase(lastComma, 1);
        }
    }
    text_ += kCharMapFooter;
    return std::move(text_);
}

} // namespace tilvane
