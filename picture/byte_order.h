#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace tilvane::picture {

// The integer of type T stored at `at` in little-endian or big-endian byte order; the caller
// has checked the bytes are there.
template <typename T> T LittleEndianAt(std::string_view bytes, std::size_t at) {
    using Unsigned = std::make_unsigned_t<T>;
    Unsigned value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) {
        value = static_cast<Unsigned>(value << 8 | static_cast<unsigned char>(bytes[at + i]));
    }
    return static_cast<T>(value);
}

template <typename T> T BigEndianAt(std::string_view bytes, std::size_t at) {
    using Unsigned = std::make_unsigned_t<T>;
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        value = static_cast<Unsigned>(value << 8 | static_cast<unsigned char>(bytes[at + i]));
    }
    return static_cast<T>(value);
}

template <typename T> void SetLittleEndianAt(std::string& bytes, std::size_t at, T value) {
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[at + i] = static_cast<char>(bits & 0xFF);
        bits = static_cast<decltype(bits)>(bits >> 8);
    }
}

} // namespace tilvane::picture
