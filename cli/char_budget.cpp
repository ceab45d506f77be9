/*
 * Checks and reports what a run writes against the char budget. CheckCharBudget refuses counts
 * past --max-chars, or numbers past what a map entry holds. ReportNearChars turns FindNearChars's
 * finds into --near's lines, and SummaryLine builds --summary's line. All three read the same
 * CharCount, in which chars numbered below `given` are the ones --chars-in gave.
 */
#include "cli/char_budget.h"

#include "cli/input_reading.h"
#include "core/tile_map.h"

namespace tilvane::cli {

namespace {

// How many near chars --near names, a line each, before it counts the rest.
constexpr std::size_t kMostNearNamed = 100;

// A count with its unit, singular only for exactly one: 1 gives "1 pixel", 3 gives "3 pixels".
std::string Pixels(int count) {
    return std::to_string(count) + (count == 1 ? " pixel" : " pixels");
}

} // namespace

core::Outcome<> CheckCharBudget(const ScreenOptions& options, CharCount count) {
    // A --max-chars of 0 turns off both checks, the numbering past --base included.
    if (options.maxChars == 0) {
        return {};
    }
    // The chars --chars-in did not give; `given` is taken to be counted within `chars`.
    const std::size_t fresh = count.chars - count.given;
    if (count.chars > static_cast<std::size_t>(options.maxChars)) {
        return core::Refusal{std::to_string(count.chars) + " chars (" +
                             std::to_string(count.given) + " given, " + std::to_string(fresh) +
                             " new) pass --max-chars " + std::to_string(options.maxChars) +
                             "; nothing was written"};
    }
    // One past the last char's number: from --base 10, 5 chars are numbered 10 to 14, so `highest`
    // is 15 and 14 is checked. With no chars nothing is numbered, and the `count.chars > 0` guard
    // keeps one from being taken from a `highest` of 0.
    const std::size_t highest = static_cast<std::size_t>(options.base) + count.chars;
    if (count.chars > 0 && highest - 1 > static_cast<std::size_t>(core::kHighestCharNumber)) {
        return core::Refusal{
            std::to_string(count.chars) + " chars from --base " + std::to_string(options.base) +
            " would be numbered up to " + std::to_string(highest - 1) + ", past the " +
            std::to_string(core::kHighestCharNumber) + " a map entry holds; nothing was written"};
    }
    return {};
}

NearReport ReportNearChars(std::span<const core::Tile> chars, CharCount count,
                           const ScreenOptions& options,
                           const std::function<std::string(std::size_t)>& placeOf,
                           std::uint64_t budget) {
    NearReport report;
    // Without --near there is nothing to compare, and the report stays empty, with no note.
    if (!options.nearPixels) {
        return report;
    }
    const core::NearChars nearChars =
        core::FindNearChars(chars, count.given, *options.nearPixels, options.flips, budget);
    for (const core::NearChar& found : nearChars.found) {
        // Once 100 lines are named, the next find becomes one count of the rest and the loop ends:
        // 130 finds give 100 lines and "and 30 more ...", while exactly 100 finds give no count
        // line.
        if (report.lines.size() == kMostNearNamed) {
            report.lines.push_back(
                "and " + std::to_string(nearChars.found.size() - kMostNearNamed) +
                " more chars within " + Pixels(*options.nearPixels) + " of an earlier char");
            break;
        }
        // A number below `given` is a char from --chars-in, which has no place in the pictures, so
        // its file is named instead.
        const std::string earlier = found.earlier < count.given
                                        ? "given by " + Named(options.charsIn)
                                        : placeOf(found.earlier) + " where it is first met";
        report.lines.push_back(placeOf(found.later) + ": tile is " + Pixels(found.pixels) +
                               " from char " + std::to_string(found.earlier) + " (" + earlier +
                               ")");
    }
    // FindNearChars stops when its budget of comparisons runs out, and tells how many chars it got
    // through.
    if (nearChars.stoppedAt) {
        report.stoppedEarly = "--near compared the first " + std::to_string(*nearChars.stoppedAt) +
                              " of the " + std::to_string(count.chars) +
                              " chars and stopped there: comparing each with every earlier one "
                              "would take too long";
    }
    return report;
}

std::string SummaryLine(CharCount count, const std::vector<HeaderMap>& maps) {
    std::string line = std::to_string(count.chars) + (count.chars == 1 ? " char (" : " chars (") +
                       std::to_string(count.given) + " given, " +
                       std::to_string(count.chars - count.given) + " new)";
    // The first map is brought in by "map", or "maps" when there are several, and the rest by
    // commas: "3 chars (1 given, 2 new), maps 32 x 32, 20 x 18".
    for (std::size_t i = 0; i < maps.size(); ++i) {
        line += (i == 0 ? (maps.size() == 1 ? ", map " : ", maps ") : ", ") +
                std::to_string(maps[i].width) + " x " + std::to_string(maps[i].height);
    }
    return line;
}

} // namespace tilvane::cli
