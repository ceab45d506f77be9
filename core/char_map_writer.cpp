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

std::string RenameCharMap(std::string text, std::string_view name) {
    static constexpr std::size_t kNameAt = kCharMapHeader.find(kCharMapName);
    static_assert(kNameAt != std::string_view::npos);
    if (text.starts_with(kCharMapHeader)) {
        text.replace(kNameAt, kCharMapName.size(), name);
    }
    return text;
}

std::string WithLineFeeds(std::string text) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            text[kept++] = text[i];
        }
    }
    text.resize(kept);
    return text;
}

} // namespace tilvane
