#pragma once

#include "cli/convert_options.h"
#include "cli/sizes_header.h"
#include "core/near_chars.h"
#include "core/outcome.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tilvane::cli {

// A level's chars share a fixed char memory with the font and the sprites: the run tells what it
// writes against that budget.

// The chars a run writes: all of them, and how many of those --chars-in gave.
struct CharCount {
    std::size_t chars = 0;
    std::size_t given = 0;
};

// Refused, nothing to be written, when the chars pass --max-chars, or with it their numbers
// counted from --base pass the highest a map entry holds.
[[nodiscard]] core::Outcome<> CheckCharBudget(const ScreenOptions& options, CharCount count);

// The comparisons --near makes at most: each later char with every earlier one, and with
// --flips with their mirrors, stopping past a second's work however many chars there are.
inline constexpr std::uint64_t kMostNearComparisons = std::uint64_t{1} << 28;

// What --near tells: a line a char within its pixels of an earlier char, nearest first (the
// first 100, then a count), and where the comparison stopped early, a note saying so.
struct NearReport {
    std::vector<std::string> lines;
    std::optional<std::string> stoppedEarly;
};

// `placeOf(n)` names where the new char n is first met, as PICTURE:COLUMN:ROW.
[[nodiscard]] NearReport ReportNearChars(std::span<const core::Tile> chars, CharCount count,
                                         const ScreenOptions& options,
                                         const std::function<std::string(std::size_t)>& placeOf,
                                         std::uint64_t budget = kMostNearComparisons);

// --summary's line: the chars written, given and new, and each map's size in tiles.
[[nodiscard]] std::string SummaryLine(CharCount count, const std::vector<HeaderMap>& maps);

} // namespace tilvane::cli
