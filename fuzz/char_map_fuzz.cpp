// The conversion core on any selection near the grid, any surface contents and both comment
// settings: nothing crashes or overflows, and the text always has its shape: the header, one
// line a selected tile with eight values, the closing brace.
#include "core/char_map_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Reads the input front to back, and round again from the start once it runs out, so a short
// input still fills the whole surface with varied colours.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::int32_t Next32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = value << 8 | (size_ == 0 ? 0u : data_[used_++ % size_]);
        }
        return static_cast<std::int32_t>(value);
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

// Positions from two grids left of and above the grid to two grids past it, sizes from -8 to
// 56 tiles: on, across and off every edge, empty and inverted, with texts of bounded length.
int Within(std::int32_t value, int lowest, int span) {
    return lowest + static_cast<int>(static_cast<std::uint32_t>(value) % span);
}

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tilvane::core;
    Input input(data, size);
    const TileSelection selection{Within(input.Next32(), -2 * kGridColumns, 5 * kGridColumns),
                                  Within(input.Next32(), -2 * kGridRows, 5 * kGridRows),
                                  Within(input.Next32(), -8, 65), Within(input.Next32(), -8, 65)};
    const bool comments = (input.Next32() & 1) != 0;
    // Any 32-bit value, not only colours: unreadable pixels and values past white included.
    MemorySurface surface;
    for (int y = 0; y < MemorySurface::kHeight; ++y) {
        for (int x = 0; x < MemorySurface::kWidth; ++x) {
            surface.Draw(x, y, input.Next32());
        }
    }

    const std::string text = BuildCharMap(selection, surface, {.comments = comments});
    Check(text.starts_with(ArrayHeader({})));
    Check(text.ends_with(kArrayClosing));
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) {
        ++lines;
    }
    Check(lines == 1 + static_cast<std::size_t>(selection.TileCount()));
    std::size_t values = 0;
    for (std::size_t at = 0; (at = text.find(" 0x", at)) != std::string::npos; at += 3) {
        ++values;
    }
    Check(values == 8 * static_cast<std::size_t>(selection.TileCount()));
    return 0;
}
