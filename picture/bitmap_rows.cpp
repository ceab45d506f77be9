/*
 * Reads a bitmap palette of blue-green-red entries into colours, once the whole run of entries is
 * known to fit the bytes.
 */
#include "picture/bitmap_rows.h"

#include "picture/colour_conversion.h"

namespace tilvane::picture {

std::optional<std::vector<core::Argb>> ReadPalette(std::string_view bytes, std::size_t at,
                                                   std::size_t count, std::size_t entryBytes) {
    // Dividing the bytes left by the entry size keeps count times entryBytes from overflowing;
    // with 10 bytes left and 4-byte entries, at most 2 entries fit.
    if (at > bytes.size() || count > (bytes.size() - at) / entryBytes) {
        return std::nullopt;
    }
    std::vector<core::Argb> palette;
    palette.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = at + i * entryBytes;
        palette.push_back(Rgb(static_cast<unsigned char>(bytes[entry + 2]),
                              static_cast<unsigned char>(bytes[entry + 1]),
                              static_cast<unsigned char>(bytes[entry])));
    }
    return palette;
}

} // namespace tilvane::picture
