#pragma once

#include "core/compositing.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tilvane::cli {

// How many pixels of each colour the selected tiles hold, for --colour-report. A pixel is counted
// first in a small cache of the colours met last, where drawn art keeps its few colours; what
// falls out of it goes to a table while the colours are few, and past that every pixel goes to
// one count for each of the 2^24 colours, so a photo of millions of colours costs no more than
// 32 MiB.
class ColourTally {
  public:
    struct Count {
        core::Argb colour; // 0xRRGGBB
        std::uint64_t pixels;
    };

    void Add(core::Argb pixel) {
        const core::Argb colour = pixel & 0xFFFFFFu;
        // Once every colour has its own count, a photo's colours are counted there directly:
        // the cache would miss nearly every time.
        if (everyColour_) {
            CountOne(colour);
            return;
        }
        Slot& slot = cache_[(colour * 0x9E3779B1u) >> (32 - kCacheBits)];
        if (slot.colour == colour && slot.pixels < kMostInSlot) {
            ++slot.pixels;
            return;
        }
        Spill(slot);
        slot = {colour, 1};
    }

    // The pixels of a row, one after another. Where every colour has its own count, a photo's
    // pixels fall all over the table: each count is fetched a few pixels ahead, so the waits for
    // memory overlap rather than come one a pixel.
    void AddRow(const core::Argb* pixels, int count) {
        int x = 0;
        for (; x < count && !everyColour_; ++x) {
            Add(pixels[x]);
        }
        constexpr int kAhead = 32;
        Count16* counts = everyColour_.get();
        for (; x < count; ++x) {
            if (x + kAhead < count) {
                __builtin_prefetch(counts + (pixels[x + kAhead] & 0xFFFFFFu), 1);
            }
            CountOne(pixels[x] & 0xFFFFFFu);
        }
    }

    // The `most` most common colours, most pixels first, equal counts by colour; and of the
    // others, how many colours and pixels there are. Found in one pass, holding no more than
    // `most` colours, however many were counted; asked once, at the end, for it uses the
    // counts up.
    struct Summary {
        std::vector<Count> mostCommon;
        std::size_t otherColours = 0;
        std::uint64_t otherPixels = 0;
    };
    [[nodiscard]] Summary MostCommon(std::size_t most);

  private:
    static constexpr std::size_t kMostInTable = std::size_t{1} << 16;
    static constexpr int kCacheBits = 10;
    static constexpr core::Argb kNoColour = 0xFF000000u; // no 24-bit colour
    static constexpr std::uint32_t kMostInSlot = 0xFFFFFFFFu;
    struct Slot {
        core::Argb colour = kNoColour;
        std::uint32_t pixels = 0;
    };

    void Spill(const Slot& slot);
    void CountOne(core::Argb colour) {
        if (++everyColour_.get()[colour] == 0) {
            ++carries_[colour];
        }
    }
    void AddMany(core::Argb colour, std::uint64_t pixels);

    using Count16 = std::uint16_t;
    struct FreeDeleter {
        void operator()(Count16* counts) const;
    };

    std::array<Slot, std::size_t{1} << kCacheBits> cache_{};
    std::unordered_map<core::Argb, std::uint64_t> table_;
    // Each colour's count, its low 16 bits; the rest, for the few colours that pass them, in
    // `carries_`: half the table's memory, so a photo's counts stay nearer at hand.
    std::unique_ptr<Count16, FreeDeleter> everyColour_;
    std::unordered_map<core::Argb, std::uint64_t> carries_; // in units of 2^16 pixels
};

} // namespace tilvane::cli
