/*
 * Checks the char-budget helpers on hand-built tiles and counts. ReportNearChars caps how many
 * chars it names and can stop after a set number of comparisons. CheckCharBudget refuses too many
 * chars, or char numbers past what a map entry holds. SummaryLine words the totals. Each count
 * pair passed in holds all chars first, then how many of them were given.
 */
#include "cli/char_budget.h"

#include <gtest/gtest.h>

namespace tilvane::cli {
namespace {

// Char 0 blank, then chars of one pixel set: each is 1 pixel from char 0 and from none nearer
// earlier, so each is reported against char 0.
std::vector<core::Tile> OnePixelChars(int count) {
    std::vector<core::Tile> chars{core::Tile{}};
    for (int i = 0; i < count; ++i) {
        core::Tile tile{};
        // The row i / 8 % 8, the pixel i % 8 and the shade 1 + i / 64 keep every tile distinct: i
        // = 6 sets 0x1000 in row 0, and i = 70 sets 0x2000 in the same row.
        tile[static_cast<std::size_t>(i / 8 % 8)] =
            static_cast<std::uint16_t>((1 + i / 64) << (2 * (i % 8)));
        chars.push_back(tile);
    }
    return chars;
}

std::string PlaceOf(std::size_t newChar) {
    // Gives each char a place the expected lines can spell out, so char 100 reads "p:100".
    return "p:" + std::to_string(newChar);
}

TEST(ReportNearChars, NamesTheFirstHundredThenCountsTheRest) {
    ScreenOptions options;
    options.nearPixels = 1;
    const std::vector<core::Tile> chars = OnePixelChars(150);
    const NearReport report = ReportNearChars(chars, {chars.size(), 0}, options, PlaceOf);
    // With 151 chars, chars 1 to 100 are named on lines of their own, and one last line counts the
    // other 50.
    ASSERT_EQ(report.lines.size(), 101u);
    EXPECT_EQ(report.lines.front(), "p:1: tile is 1 pixel from char 0 (p:0 where it is first met)");
    EXPECT_EQ(report.lines[99], "p:100: tile is 1 pixel from char 0 (p:0 where it is first met)");
    EXPECT_EQ(report.lines.back(), "and 50 more chars within 1 pixel of an earlier char");
    EXPECT_FALSE(report.stoppedEarly);
}

TEST(ReportNearChars, AGivenCharIsNamedByItsFile) {
    ScreenOptions options;
    options.nearPixels = 2;
    options.charsIn = "set.h";
    const std::vector<core::Tile> chars = OnePixelChars(1);
    // The second count marks char 0 as given, so it is named by options.charsIn rather than by its
    // place. The line still gives the true distance of 1 pixel, though nearPixels is 2.
    const NearReport report = ReportNearChars(chars, {chars.size(), 1}, options, PlaceOf);
    EXPECT_EQ(report.lines,
              std::vector<std::string>{"p:1: tile is 1 pixel from char 0 (given by 'set.h')"});
}

TEST(ReportNearChars, SaysWhereItStopped) {
    ScreenOptions options;
    options.nearPixels = 16;
    const std::vector<core::Tile> chars = OnePixelChars(10);
    // Chars 1, 2 and 3 cost 1 + 2 + 3 comparisons; char 4 would cost 4 more.
    const NearReport report = ReportNearChars(chars, {chars.size(), 0}, options, PlaceOf, 6);
    EXPECT_EQ(report.lines.size(), 3u);
    EXPECT_EQ(report.stoppedEarly, "--near compared the first 4 of the 11 chars and stopped there: "
                                   "comparing each with every earlier one would take too long");
}

TEST(CheckCharBudget, CountsTheGivenAndTheBase) {
    ScreenOptions options;
    EXPECT_TRUE(CheckCharBudget(options, {5000, 0}));
    options.maxChars = 192;
    EXPECT_TRUE(CheckCharBudget(options, {192, 24}));
    EXPECT_EQ(CheckCharBudget(options, {204, 24}).Reason(),
              "204 chars (24 given, 180 new) pass --max-chars 192; nothing was written");
    // Chars are numbered from base to base + count - 1: 1900 + 148 - 1 = 2047 fits, while 1900 +
    // 149 - 1 = 2048 does not.
    options.base = 1900;
    EXPECT_TRUE(CheckCharBudget(options, {148, 0}));
    EXPECT_EQ(CheckCharBudget(options, {149, 0}).Reason(),
              "149 chars from --base 1900 would be numbered up to 2048, past the 2047 a map "
              "entry holds; nothing was written");
}

TEST(SummaryLine, TheCharsAndEachMap) {
    EXPECT_EQ(SummaryLine({1, 0}, {}), "1 char (0 given, 1 new)");
    // Only each map's two sizes show in the line.
    EXPECT_EQ(SummaryLine({204, 24}, {{"a", 64, 32, 0}}),
              "204 chars (24 given, 180 new), map 64 x 32");
    EXPECT_EQ(SummaryLine({3, 0}, {{"a", 5, 2, 0}, {"b", 2, 1, 0}}),
              "3 chars (0 given, 3 new), maps 5 x 2, 2 x 1");
}

} // namespace
} // namespace tilvane::cli
