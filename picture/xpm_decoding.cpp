#include "picture/xpm_decoding.h"

#include "core/hex_digits.h"
#include "core/white_space.h"
#include "picture/colour_conversion.h"
#include "picture/picture_limits.h"
#include "picture/x11_colour_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <unordered_map>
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

    // The next string, or none where the file ends first or holds more than the filler a text
    // picture may hold before it: a file that only starts as an XPM is not read to its end.
    std::optional<std::string_view> Next() {
        const std::size_t open = bytes_.substr(0, at_ + kMostFillerBytes).find('"', at_);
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

// A pixel's code as the colour table is keyed by it: its bytes up to any NUL, every one of them
// (Qt's reader kept the last four, so two codes ending alike were one colour).
std::string_view CodeKey(std::string_view code) {
    return code.substr(0, code.find('\0'));
}

// The words of a colour's description one after the other, split at any run of white space,
// without copying them: a description of millions of words costs no more than its text.
class Words {
  public:
    explicit Words(std::string_view text) : text_(text) {}

    std::optional<std::string_view> Next() {
        while (at_ < text_.size() && core::IsSpace(text_[at_])) {
            ++at_;
        }
        if (at_ == text_.size()) {
            return std::nullopt;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && !core::IsSpace(text_[at_])) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

bool SameIgnoringCase(std::string_view word, std::string_view lowerCase) {
    return word.size() == lowerCase.size() &&
           std::equal(word.begin(), word.end(), lowerCase.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

bool IsVisualKey(std::string_view word) {
    constexpr std::array<std::string_view, 5> kKeys{"c", "g", "g4", "m", "s"};
    return std::any_of(kKeys.begin(), kKeys.end(),
                       [word](std::string_view key) { return SameIgnoringCase(word, key); });
}

// The colour after the first key a colour's description has of c (colour), g (grey), g4 and m
// (mono): the words up to the next key, run together, lower case; empty when there is none.
std::string ColourWords(std::string_view description) {
    for (const std::string_view wanted : {"c", "g", "g4", "m"}) {
        Words words(description);
        std::optional<std::string_view> word;
        while ((word = words.Next()) && !SameIgnoringCase(*word, wanted)) {
        }
        if (!word) {
            continue;
        }
        std::string colour;
        while ((word = words.Next()) && !IsVisualKey(*word)) {
            std::transform(word->begin(), word->end(), std::back_inserter(colour), [](char c) {
                return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            });
        }
        return colour;
    }
    return {};
}

// Whether a description may name "none": a cheap look before the words are read.
bool MayNameNone(std::string_view description) {
    for (std::size_t at = 0; at + 4 <= description.size(); ++at) {
        if (SameIgnoringCase(description.substr(at, 4), "none")) {
            return true;
        }
    }
    return false;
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
            const int digit = core::HexDigitValue(digits[c * perChannel + i]);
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

// A code's last entry in the colour table: its description, none for a code the table lacks,
// and its place in the table, which is the code's palette index.
struct CodeEntry {
    std::optional<std::string_view> description;
    int index = 0;
};

// The codes the area's pixels use, each with its last entry in the colour table: a picture of N
// pixels looks up at most N colours, however long its table.
using UsedCodes = std::unordered_map<std::string_view, CodeEntry>;

// The code of the pixel at x in a row; none past a row cut short.
std::optional<std::string_view> CodeAt(std::string_view row, int x, const XpmHeader& header) {
    const auto charsPerPixel = static_cast<std::size_t>(header.charsPerPixel);
    const std::size_t at = static_cast<std::size_t>(x) * charsPerPixel;
    return at + charsPerPixel <= row.size() ? CodeKey(row.substr(at, charsPerPixel))
                                            : std::optional<std::string_view>();
}

// The area's rows, and the codes their pixels use.
struct KeptRows {
    std::vector<std::string_view> rows;
    UsedCodes used;
};

// Reads past the colour table and every row, keeping the area's; none, with the reason, for a
// file that ends first.
core::Outcome<KeptRows> ReadKeptRows(XpmStrings& strings, const XpmHeader& header, int width,
                                     int keptHeight) {
    for (int i = 0; i < header.colours; ++i) {
        if (!strings.Next()) {
            return core::Refusal{"the XPM file ends in its colour table"};
        }
    }
    KeptRows kept;
    for (int y = 0; y < header.height; ++y) {
        const std::optional<std::string_view> row = strings.Next();
        if (!row) {
            return core::Refusal{"the XPM file ends before its last row"};
        }
        if (y < keptHeight) {
            kept.rows.push_back(*row);
            for (int x = 0; x < width; ++x) {
                if (const std::optional<std::string_view> code = CodeAt(*row, x, header)) {
                    kept.used.try_emplace(*code);
                }
            }
        }
    }
    return kept;
}

// What the colour table says of the whole picture: its first description, and whether any
// colour is "none".
struct TableFacts {
    std::string_view firstDescription;
    bool transparent = false;
};

// Reads the table, giving each code used its last entry.
TableFacts ReadTable(XpmStrings entries, const XpmHeader& header, UsedCodes& used) {
    const auto charsPerPixel = static_cast<std::size_t>(header.charsPerPixel);
    TableFacts facts;
    for (int i = 0; i < header.colours; ++i) {
        const std::string_view text = *entries.Next();
        const std::string_view description = text.substr(std::min(charsPerPixel, text.size()));
        if (i == 0) {
            facts.firstDescription = description;
        }
        facts.transparent =
            facts.transparent || (MayNameNone(description) && ColourWords(description) == "none");
        if (const auto found = used.find(CodeKey(text.substr(0, charsPerPixel)));
            found != used.end()) {
            found->second = {description, i};
        }
    }
    return facts;
}

// The colour of each code used, and of a code the table lacks.
struct CodeColours {
    std::unordered_map<std::string_view, core::Argb> byCode;
    core::Argb lacking = 0;
};

// The colour a description names; none, with the reason, when it names none.
core::Outcome<core::Argb> DescribedColour(std::string_view description) {
    const std::string words = ColourWords(description);
    if (words.empty()) {
        return core::Refusal{"an XPM colour gives no colour"};
    }
    return ColourOf(words);
}

// A code the table lacks takes the first colour in a picture of few colours, or else
// transparent or opaque black; so do the pixels a row cut short lacks.
core::Outcome<CodeColours> ColoursOfCodes(const XpmHeader& header, const TableFacts& facts,
                                          const UsedCodes& used) {
    const bool indexed = header.colours <= kMostIndexedColours;
    const core::Outcome<core::Argb> lacking =
        indexed ? DescribedColour(facts.firstDescription)
                : core::Outcome<core::Argb>(facts.transparent ? 0 : 0xFF000000u);
    if (!lacking) {
        return core::Refusal{lacking.Reason()};
    }
    CodeColours colours{{}, *lacking};
    for (const auto& [code, entry] : used) {
        const core::Outcome<core::Argb> colour =
            entry.description ? DescribedColour(*entry.description) : lacking;
        if (!colour) {
            return core::Refusal{colour.Reason()};
        }
        colours.byCode.emplace(code,
                               !indexed && !facts.transparent ? *colour | 0xFF000000u : *colour);
    }
    return colours;
}

} // namespace

bool IsXpm(std::string_view bytes) {
    return bytes.starts_with("/* XPM */");
}

namespace {

// The area's part of an XPM read: its header, its rows and the codes they use, and the table's
// facts.
struct XpmPart {
    XpmHeader header;
    KeptRows kept;
    TableFacts facts;
};

core::Outcome<XpmPart> ReadXpmPart(std::string_view bytes, int keptWidth, int keptHeight) {
    XpmStrings strings(bytes);
    const std::optional<std::string_view> headerText = strings.Next();
    const std::optional<XpmHeader> header = headerText ? ReadHeader(*headerText) : std::nullopt;
    if (!header) {
        return core::Refusal{"the XPM header is damaged"};
    }
    if (PastWholePictureLimit(header->width, header->height)) {
        return core::Refusal{"an XPM picture of " + std::to_string(header->width) + " x " +
                             std::to_string(header->height) +
                             " pixels is larger than Tilvane decodes"};
    }
    // The rows first, past the colour table, for the codes the area uses; then the table.
    const XpmStrings table = strings;
    core::Outcome<KeptRows> kept =
        ReadKeptRows(strings, *header, std::min(header->width, keptWidth), keptHeight);
    if (!kept) {
        return core::Refusal{kept.Reason()};
    }
    const TableFacts facts = ReadTable(table, *header, kept->used);
    return XpmPart{*header, std::move(*kept), facts};
}

core::Outcome<ArgbImage> ColoursOf(const XpmPart& part, int keptWidth) {
    const core::Outcome<CodeColours> colours =
        ColoursOfCodes(part.header, part.facts, part.kept.used);
    if (!colours) {
        return core::Refusal{colours.Reason()};
    }
    const int width = std::min(part.header.width, keptWidth);
    ArgbImage picture(width, static_cast<int>(part.kept.rows.size()));
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const std::optional<std::string_view> code =
                CodeAt(part.kept.rows[static_cast<std::size_t>(y)], x, part.header);
            picture.At(x, y) = code ? colours->byCode.at(*code) : colours->lacking;
        }
    }
    picture.SetWholeSize(part.header.width, part.header.height);
    return picture;
}

// Each pixel's place in the colour table handed over: the table of a picture of at most 256
// colours is its palette. A code the table lacks, or a row cut short, names no entry.
core::Outcome<> HandOverIndices(const XpmPart& part, int keptWidth, PictureRows& rows) {
    const int width = std::min(part.header.width, keptWidth);
    const auto height = static_cast<int>(part.kept.rows.size());
    rows.Begin(part.header.width, part.header.height, width, height);
    for (int y = 0; y < height; ++y) {
        if (rows.Row(y) == nullptr) {
            break;
        }
        std::uint8_t* indices = rows.IndexRow(y);
        for (int x = 0; x < width; ++x) {
            const std::optional<std::string_view> code =
                CodeAt(part.kept.rows[static_cast<std::size_t>(y)], x, part.header);
            const CodeEntry* entry = code ? &part.kept.used.at(*code) : nullptr;
            if (entry == nullptr || !entry->description) {
                return core::Refusal{"a pixel's code is none of the colour table's"};
            }
            indices[x] = static_cast<std::uint8_t>(entry->index);
        }
    }
    rows.End();
    return {};
}

} // namespace

core::Outcome<> ReadXpmRows(std::string_view bytes, int keptWidth, int keptHeight,
                            PictureRows& rows) {
    const core::Outcome<XpmPart> part = ReadXpmPart(bytes, keptWidth, keptHeight);
    if (!part) {
        return core::Refusal{part.Reason()};
    }
    if (rows.WantsIndices() && part->header.colours <= kMostIndexedColours) {
        return HandOverIndices(*part, keptWidth, rows);
    }
    const core::Outcome<ArgbImage> picture = ColoursOf(*part, keptWidth);
    if (!picture) {
        return core::Refusal{picture.Reason()};
    }
    HandOver(*picture, rows);
    return {};
}

core::Outcome<ArgbImage> ReadXpmTopLeft(std::string_view bytes, int keptWidth, int keptHeight) {
    const core::Outcome<XpmPart> part = ReadXpmPart(bytes, keptWidth, keptHeight);
    if (!part) {
        return core::Refusal{part.Reason()};
    }
    return ColoursOf(*part, keptWidth);
}

} // namespace tilvane::picture
