#include "core/tile_set.h"

#include <cstring>
#include <optional>

namespace tilvane::core {

namespace {

struct TileHash {
    std::size_t operator()(const Tile& tile) const {
        std::uint64_t halves[2];
        std::memcpy(halves, tile.data(), sizeof halves);
        // Two 64-bit halves mixed by multiplication: cheap, and well spread for row values.
        return static_cast<std::size_t>((halves[0] * 0x9E3779B97F4A7C15u) ^
                                        (halves[1] * 0xC2B2AE3D27D4EB4Fu) >> 7);
    }
};

std::uint16_t MirroredRow(std::uint16_t row) {
    std::uint16_t mirrored = 0;
    for (int field = 0; field < kTileEdge; ++field) {
        mirrored |=
            static_cast<std::uint16_t>(((row >> (2 * field)) & 3) << (2 * (kTileEdge - 1 - field)));
    }
    return mirrored;
}

} // namespace

Tile MirroredHorizontally(const Tile& tile) {
    Tile mirrored{};
    for (int r = 0; r < kTileEdge; ++r) {
        mirrored[r] = MirroredRow(tile[r]);
    }
    return mirrored;
}

Tile MirroredVertically(const Tile& tile) {
    Tile mirrored{};
    for (int r = 0; r < kTileEdge; ++r) {
        mirrored[r] = tile[kTileEdge - 1 - r];
    }
    return mirrored;
}

std::vector<std::uint16_t> RowValues(const std::vector<Tile>& tiles) {
    std::vector<std::uint16_t> values;
    values.reserve(tiles.size() * kTileEdge);
    for (const Tile& tile : tiles) {
        values.insert(values.end(), tile.begin(), tile.end());
    }
    return values;
}

std::vector<Tile> TilesOf(const std::vector<std::uint16_t>& rowValues) {
    std::vector<Tile> tiles(rowValues.size() / kTileEdge);
    for (std::size_t i = 0; i < tiles.size() * kTileEdge; ++i) {
        tiles[i / kTileEdge][i % kTileEdge] = rowValues[i];
    }
    return tiles;
}

// Each tile's lowest-numbered char: a repeat keeps the number of its first. An open table of
// char numbers, the tiles themselves kept once, in the chars: a screen of four million distinct
// tiles costs 4 bytes a slot here beside its chars, where a table of nodes took 50 a tile.
struct CharSet::Written {
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    std::vector<std::uint32_t> slots = std::vector<std::uint32_t>(16, kEmpty);
    std::size_t used = 0;

    // The slot that holds the number of a char equal to `tile`, or the empty slot where it
    // would go.
    [[nodiscard]] std::size_t SlotOf(const Tile& tile, const std::vector<Tile>& chars) const {
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = TileHash{}(tile)&mask;
        while (slots[slot] != kEmpty && chars[slots[slot]] != tile) {
            slot = (slot + 1) & mask;
        }
        return slot;
    }

    [[nodiscard]] std::optional<int> Find(const Tile& tile, const std::vector<Tile>& chars) const {
        const std::uint32_t number = slots[SlotOf(tile, chars)];
        return number == kEmpty ? std::nullopt : std::optional(static_cast<int>(number));
    }

    // Numbers chars[number], unless an equal char has a number already.
    void Add(std::size_t number, const std::vector<Tile>& chars) {
        if (2 * (used + 1) > slots.size()) {
            Grow(chars);
        }
        const std::size_t slot = SlotOf(chars[number], chars);
        if (slots[slot] == kEmpty) {
            slots[slot] = static_cast<std::uint32_t>(number);
            ++used;
        }
    }

    void Grow(const std::vector<Tile>& chars) {
        std::vector<std::uint32_t> old(slots.size() * 2, kEmpty);
        old.swap(slots);
        for (const std::uint32_t number : old) {
            if (number != kEmpty) {
                slots[SlotOf(chars[number], chars)] = number;
            }
        }
    }
};

CharSet::CharSet(std::vector<Tile> given, bool flips)
    : chars_(std::move(given)), givenCount_(chars_.size()), flips_(flips),
      written_(std::make_unique<Written>()) {
    for (std::size_t i = 0; i < chars_.size(); ++i) {
        written_->Add(i, chars_);
    }
}

CharSet::~CharSet() = default;

Placement CharSet::Place(const Tile& tile) {
    // A char this set added matches none of the chars before it in any orientation, or it
    // would not have been added: the tile as it is takes it. Only a given char, or a mirror,
    // needs the four orientations weighed.
    const std::optional<int> exact = written_->Find(tile, chars_);
    if (exact && (!flips_ || static_cast<std::size_t>(*exact) >= givenCount_)) {
        return {*exact, false, false};
    }
    // The tile as it is, then mirrored horizontally, vertically and both: the order in which a
    // char's mirrors are preferred.
    const Tile horizontal = MirroredHorizontally(tile);
    const Tile orientations[] = {tile, horizontal, MirroredVertically(tile),
                                 MirroredVertically(horizontal)};
    constexpr Placement kMirrors[] = {
        {0, false, false}, {0, true, false}, {0, false, true}, {0, true, true}};
    std::optional<Placement> best;
    for (std::size_t m = 0; m < (flips_ ? std::size(orientations) : 1); ++m) {
        const std::optional<int> match = written_->Find(orientations[m], chars_);
        if (match && (!best || *match < best->charIndex)) {
            best = Placement{*match, kMirrors[m].horizontalFlip, kMirrors[m].verticalFlip};
        }
    }
    if (best) {
        return *best;
    }
    const Placement added{static_cast<int>(chars_.size()), false, false};
    chars_.push_back(tile);
    written_->Add(chars_.size() - 1, chars_);
    return added;
}

UniqueTiles Deduplicate(const std::vector<Tile>& given, const std::vector<Tile>& tiles,
                        bool flips) {
    CharSet set(given, flips);
    std::vector<Placement> placements;
    placements.reserve(tiles.size());
    for (const Tile& tile : tiles) {
        placements.push_back(set.Place(tile));
    }
    return {std::move(set).TakeChars(), std::move(placements)};
}

UniqueTiles Deduplicate(const std::vector<Tile>& tiles, bool flips) {
    return Deduplicate({}, tiles, flips);
}

UniqueTiles EveryTile(const std::vector<Tile>& tiles) {
    UniqueTiles every{tiles, {}};
    every.placements.reserve(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        every.placements.push_back({static_cast<int>(i), false, false});
    }
    return every;
}

} // namespace tilvane::core
