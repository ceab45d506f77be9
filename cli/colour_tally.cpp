#include "cli/colour_tally.h"

#include <algorithm>
#include <cstdlib>

namespace tilvane::cli {

namespace {

constexpr std::size_t kColours = std::size_t{1} << 24;

} // namespace

void ColourTally::FreeDeleter::operator()(std::uint32_t* counts) const {
    std::free(counts);
}

void ColourTally::Spill(const Slot& slot) {
    if (slot.colour != kNoColour) {
        AddMany(slot.colour, slot.pixels);
    }
}

void ColourTally::AddMany(core::Argb colour, std::uint64_t pixels) {
    if (everyColour_) {
        // A count past 32 bits carries into a table of its own, which only a colour met more
        // than 2^32 times reaches.
        const std::uint64_t sum = everyColour_.get()[colour] + pixels;
        everyColour_.get()[colour] = static_cast<std::uint32_t>(sum);
        if (const std::uint64_t carried = sum >> 32; carried != 0) {
            carries_[colour] += carried;
        }
        return;
    }
    table_[colour] += pixels;
    if (table_.size() > kMostInTable) {
        // Zeroed pages are the system's until they are written: only the colours met cost memory.
        auto* counts = static_cast<std::uint32_t*>(std::calloc(kColours, sizeof(std::uint32_t)));
        if (counts == nullptr) {
            return; // the table goes on growing instead
        }
        everyColour_.reset(counts);
        std::unordered_map<core::Argb, std::uint64_t> moved;
        table_.swap(moved);
        for (const auto& [counted, pixels] : moved) {
            AddMany(counted, pixels);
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
        for (std::size_t colour = 0; colour < kColours; ++colour) {
            const auto carried = carries_.find(static_cast<core::Argb>(colour));
            const std::uint64_t pixels = everyColour_.get()[colour] +
                                         (carried == carries_.end() ? 0 : carried->second << 32);
            if (pixels != 0) {
                take({static_cast<core::Argb>(colour), pixels});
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
