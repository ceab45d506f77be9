#include "core/colour_channel.h"

#include <algorithm>
#include <array>

namespace tilvane::core {

namespace {

enum class Channel { Red, Green, Blue, None };

struct ChannelKey {
    std::string_view key;
    Channel channel;
};

constexpr std::array kChannelKeys{
    ChannelKey{"R", Channel::Red},       ChannelKey{"RED", Channel::Red},
    ChannelKey{"0", Channel::Red},       ChannelKey{"G", Channel::Green},
    ChannelKey{"GREEN", Channel::Green}, ChannelKey{"1", Channel::Green},
    ChannelKey{"B", Channel::Blue},      ChannelKey{"BLUE", Channel::Blue},
    ChannelKey{"2", Channel::Blue},
};

// Upper-casing ASCII alone is exact here: every key is ASCII, and no byte of a multi-byte
// character can equal an ASCII letter or digit.
char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsUpperCased(std::string_view text, std::string_view key) {
    return std::equal(text.begin(), text.end(), key.begin(), key.end(),
                      [](char a, char b) { return AsciiUpper(a) == b; });
}

Channel ChannelNamed(std::string_view key) {
    const auto found =
        std::find_if(kChannelKeys.begin(), kChannelKeys.end(),
                     [key](const ChannelKey& entry) { return EqualsUpperCased(key, entry.key); });
    return found == kChannelKeys.end() ? Channel::None : found->channel;
}

} // namespace

std::int32_t ColourChannel(PackedColour colour, std::string_view key) {
    // Widened to 64 bits so the subtraction cannot overflow; both divisions are exact.
    const std::int64_t value = colour;
    switch (ChannelNamed(key)) {
    case Channel::Red:
        return static_cast<std::int32_t>(value & 0xFF);
    case Channel::Green:
        return static_cast<std::int32_t>(((value & ~std::int64_t{0xFF}) - (value & 0xFF0000)) /
                                         256);
    case Channel::Blue:
        return static_cast<std::int32_t>((value & 0xFF0000) / 65536);
    case Channel::None:
        break;
    }
    return 0;
}

} // namespace tilvane::core
