#include "cli/colour_tally.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tilvane::cli {

namespace {

constexpr std::size_t kColours = std::size_t{1} << 24;

// A photo's pixels fall all over the table of every colour: in pages of 2 MiB, which the
// system gives where it can, its 32 MiB take 16 entries of the address cache rather than 8192.
void AskForLargePages([[maybe_unused]] void* start, [[maybe_unused]] std::size_t size) {
#ifdef __linux__
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const auto first =
        (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(start) + size) & ~(kLargePage - 1);
    if (first < end) {
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
#endif
}

} // namespace

void ColourTally::FreeDeleter::operator()(Count16* counts) const {
    std::free(counts);
}

void ColourTally::Spill(const Slot& slot) {
    if (slot.colour != kNoColour) {
        AddMany(slot.colour, slot.pixels);
    }
}

void ColourTally::AddMany(core::Argb colour, std::uint64_t pixels) {
    if (everyColour_) {
        const std::uint64_t sum = everyColour_.get()[colour] + pixels;
        everyColour_.get()[colour] = static_cast<Count16>(sum);
        if (const std::uint64_t carried = sum >> 16; carried != 0) {
            carries_[colour] += carried;
        }
        return;
    }
    table_[colour] += pixels;
    if (table_.size() > kMostInTable) {
        // Zeroed pages are the system's until they are written: only the colours met cost memory.
        auto* counts = static_cast<Count16*>(std::calloc(kColours, sizeof(Count16)));
        if (counts == nullptr) {
            return; // the table goes on growing instead
        }
        everyColour_.reset(counts);
        AskForLargePages(counts, kColours * sizeof(Count16));
        std::unordered_map<core::Argb, std::uint64_t> moved;
        table_.swap(moved);
        for (const auto& [counted, count] : moved) {
            AddMany(counted, count);
        }
    }
}

ColourTally::Summary ColourTally::MostCommon(std::size_t most) {
    for (Slot& slot : cache_) {
        Spill(slot);
        slot = {};
    }
    // Whether a comes before b in the report.
    const auto before = [](const Count& a, const Count& b) {
        return a.pixels != b.pixels ? a.pixels > b.pixels : a.colour < b.colour;
    };
    // A heap whose top is the last of the ones kept so far.
    Summary summary;
    std::vector<Count>& kept = summary.mostCommon;
    const auto take = [&](Count count) {
        if (kept.size() < most) {
            kept.push_back(count);
            std::ranges::push_heap(kept, before);
            return;
        }
        ++summary.otherColours;
        if (most > 0 && before(count, kept.front())) {
            std::ranges::pop_heap(kept, before);
            summary.otherPixels += kept.back().pixels;
            kept.back() = count;
            std::ranges::push_heap(kept, before);
        } else {
            summary.otherPixels += count.pixels;
        }
    };
    if (everyColour_) {
        // The few colours past 16 bits first, whole, their low bits then cleared so the pass
        // over every colour passes them by without looking each colour up.
        Count16* counts = everyColour_.get();
        for (const auto& [colour, carried] : carries_) {
            take({colour, counts[colour] + (carried << 16)});
            counts[colour] = 0;
        }
        carries_.clear();
        for (std::size_t colour = 0; colour < kColours; ++colour) {
            if (counts[colour] != 0) {
                take({static_cast<core::Argb>(colour), counts[colour]});
            }
        }
    } else {
        for (const auto& [colour, pixels] : table_) {
            take({colour, pixels});
        }
    }
    std::ranges::sort_heap(kept, before);
    return summary;
}

} // namespace tilvane::cli
