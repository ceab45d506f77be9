#include "picture/xpm_decoding.h"

#include "picture/colour_conversion.h"
#include "picture/picture_format.h"
#include "picture/x11_colour_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace tilvane::picture {

namespace {

// The first line, where the file names its format, is taken up to this many bytes.
constexpr std::size_t kLongestFirstLine = 199;
constexpr int kLongestEdge = 32767;
constexpr int kMostColours = 64 * 64 * 64 * 64;
constexpr int kMostCharsPerPixel = 15;
// Up to this many colours, each pixel is a colour index and "None" a transparent entry.
constexpr int kMostIndexedColours = 256;

// The strings of the file's C array, one after the other: each from a double quote to the next.
class XpmStrings {
  public:
    explicit XpmStrings(std::string_view bytes) : bytes_(bytes) {
        const std::size_t lineEnd = bytes_.substr(0, kLongestFirstLine).find('\n');
        at_ = lineEnd == std::string_view::npos ? std::min(bytes_.size(), kLongestFirstLine)
                                                : lineEnd + 1;
    }

    std::optional<std::string_view> Next() {
        const std::size_t open = bytes_.find('"', at_);
        if (open == std::string_view::npos) {
            return std::nullopt;
        }
        const std::size_t close = bytes_.find('"', open + 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        at_ = close + 1;
        return bytes_.substr(open + 1, close - open - 1);
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

struct XpmHeader {
    int width = 0;
    int height = 0;
    int colours = 0;
    int charsPerPixel = 0;
};

// The header's four numbers as C's scanf reads them: past white space, an optional sign, the
// digits, the value cut to an int.
std::optional<XpmHeader> ReadHeader(std::string_view text) {
    const std::string terminated(text.substr(0, text.find('\0')));
    const char* at = terminated.c_str();
    std::array<int, 4> numbers{};
    for (int& number : numbers) {
        char* end = nullptr;
        const long value = std::strtol(at, &end, 10);
        if (end == at) {
            return std::nullopt;
        }
        number = static_cast<int>(static_cast<std::uint32_t>(value));
        at = end;
    }
    const XpmHeader header{numbers[0], numbers[1], numbers[2], numbers[3]};
    if (header.width <= 0 || header.width > kLongestEdge || header.height <= 0 ||
        header.height > kLongestEdge || header.colours <= 0 || header.colours > kMostColours ||
        header.charsPerPixel <= 0 || header.charsPerPixel > kMostCharsPerPixel) {
        return std::nullopt;
    }
    return header;
}

// A pixel's code as the colour table is keyed by it: its bytes up to any NUL, the last four
// of them in one 32-bit number.
std::uint32_t CodeKey(std::string_view code) {
    std::uint32_t key = 0;
    for (const char c : code.substr(0, code.find('\0'))) {
        key = key << 8 | static_cast<unsigned char>(c);
    }
    return key;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The words of a colour's description, lower case, split at any run of white space.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (IsSpace(c)) {
            if (!word.empty()) {
                words.push_back(std::move(word));
                word.clear();
            }
        } else {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

bool IsVisualKey(std::string_view word) {
    return word == "c" || word == "g" || word == "g4" || word == "m" || word == "s";
}

// The colour after the first key a colour's description has of c (colour), g (grey), g4 and m
// (mono): the words up to the next key, run together; empty when there is none.
std::string ColourWords(const std::vector<std::string>& words) {
    auto key = words.end();
    for (const char* wanted : {"c", "g", "g4", "m"}) {
        key = std::ranges::find(words, wanted);
        if (key != words.end()) {
            break;
        }
    }
    std::string colour;
    for (auto word = key;
         word != words.end() && std::next(word) != words.end() && !IsVisualKey(*std::next(word));
         ++word) {
        colour += *std::next(word);
    }
    return colour;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// #RGB, #RRGGBB, #RRRGGGBBB or #RRRRGGGGBBBB, brought to 8 bits a channel through 16.
std::optional<core::Argb> HexColour(std::string_view digits) {
    const std::size_t perChannel = digits.size() % 3 == 0 ? digits.size() / 3 : 0;
    if (perChannel != 1 && perChannel != 2 && perChannel != 3 && perChannel != 4) {
        return std::nullopt;
    }
    std::array<int, 3> channels{};
    for (std::size_t c = 0; c < 3; ++c) {
        int value = 0;
        for (std::size_t i = 0; i < perChannel; ++i) {
            const int digit = HexDigit(digits[c * perChannel + i]);
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + digit;
        }
        const int sixteenBits = perChannel == 1   ? value * 0x1111
                                : perChannel == 2 ? value * 0x101
                                : perChannel == 3 ? (value << 4) | (value >> 8)
                                                  : value;
        channels[c] = EightBitsOf16(static_cast<std::uint32_t>(sixteenBits));
    }
    return Rgb(channels[0], channels[1], channels[2]);
}

// The colour a description names: transparent for "none"; black for one that cannot be read.
core::Argb ColourOf(std::string colour) {
    if (colour == "none") {
        return 0;
    }
    if (colour[0] == '#') {
        // An alpha channel some writers add after each colour is left out.
        if ((colour.size() - 1) % 3 != 0) {
            colour.resize((colour.size() - 1) / 4 * 3 + 1);
        }
        const std::string_view digits(colour.c_str() + 1);
        return HexColour(digits).value_or(Rgb(0, 0, 0));
    }
    return X11Colour(std::string_view(colour.c_str())).value_or(0) | 0xFF000000u;
}

// Each code's colour, or in a picture of few colours its index. Up to 64^4 of them, eight bytes
// each: a table as compact as the codes allow.
struct CodedColour {
    std::uint32_t code = 0;
    core::Argb value = 0;
};
using ColourTable = std::vector<CodedColour>;

// Sorted by code; where a code is given twice, its last colour stands.
void SortKeepingLastOfEachCode(ColourTable& table) {
    std::ranges::stable_sort(table, {}, &CodedColour::code);
    const auto kept =
        std::unique(table.rbegin(), table.rend(),
                    [](const CodedColour& a, const CodedColour& b) { return a.code == b.code; });
    table.erase(table.begin(), kept.base());
}

// The code's colour, or 0 for a code the table lacks.
core::Argb Lookup(const ColourTable& table, std::uint32_t code) {
    const auto found = std::ranges::lower_bound(table, code, {}, &CodedColour::code);
    return found != table.end() && found->code == code ? found->value : 0;
}

ArgbImage Refused(std::string* error, std::string reason) {
    *error = std::move(reason);
    return {};
}

} // namespace

bool IsXpm(std::string_view bytes) {
    return bytes.starts_with("/* XPM");
}

ArgbImage ReadXpmTopLeft(std::string_view bytes, int keptWidth, int keptHeight,
                         std::string* error) {
    XpmStrings strings(bytes);
    const std::optional<std::string_view> headerText = strings.Next();
    const std::optional<XpmHeader> header = headerText ? ReadHeader(*headerText) : std::nullopt;
    if (!header) {
        return Refused(error, "the XPM header is damaged");
    }
    if (PastWholePictureLimit(header->width, header->height)) {
        return Refused(error, "an XPM picture of " + std::to_string(header->width) + " x " +
                                  std::to_string(header->height) +
                                  " pixels is larger than Tilvane decodes");
    }
    const auto charsPerPixel = static_cast<std::size_t>(header->charsPerPixel);
    const bool indexed = header->colours <= kMostIndexedColours;
    std::vector<core::Argb> indexedColours;
    ColourTable colourOfCode;
    bool transparent = false;
    for (int i = 0; i < header->colours; ++i) {
        const std::optional<std::string_view> text = strings.Next();
        if (!text) {
            return Refused(error, "the XPM file ends in its colour table");
        }
        const std::string colourWords =
            ColourWords(Words(text->substr(std::min(charsPerPixel, text->size()))));
        if (colourWords.empty()) {
            return Refused(error, "an XPM colour gives no colour");
        }
        const core::Argb colour = ColourOf(colourWords);
        transparent = transparent || colourWords == "none";
        const std::uint32_t key = CodeKey(text->substr(0, charsPerPixel));
        if (indexed) {
            indexedColours.push_back(colour);
            colourOfCode.push_back({key, static_cast<core::Argb>(i)});
        } else {
            colourOfCode.push_back({key, colour});
        }
    }
    SortKeepingLastOfEachCode(colourOfCode);
    // A code the table lacks takes the first colour (index 0), or in a picture of more colours
    // than that, transparent black; so do the pixels a row cut short lacks.
    const auto pixelOf = [&](std::uint32_t value) {
        if (indexed) {
            return indexedColours[value];
        }
        return transparent ? value : value | 0xFF000000u;
    };
    ArgbImage picture(std::min(header->width, keptWidth), std::min(header->height, keptHeight));
    for (int y = 0; y < header->height; ++y) {
        const std::optional<std::string_view> row = strings.Next();
        if (!row) {
            return Refused(error, "the XPM file ends before its last row");
        }
        if (y >= picture.Height()) {
            continue;
        }
        for (int x = 0; x < picture.Width(); ++x) {
            const std::size_t at = static_cast<std::size_t>(x) * charsPerPixel;
            const bool coded = at + charsPerPixel <= row->size();
            picture.At(x, y) =
                pixelOf(coded ? Lookup(colourOfCode, CodeKey(row->substr(at, charsPerPixel))) : 0);
        }
    }
    return picture;
}

} // namespace tilvane::picture
