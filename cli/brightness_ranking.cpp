#include "cli/brightness_ranking.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tilvane::cli {

namespace {

constexpr int kShades = 4;

// The level each shade stands for: the luma of its grey.
int LevelOf(int shade) {
    return LumaOf(Greys()[static_cast<std::size_t>(shade)]);
}

// How far the colours, darkest first, lie from the levels of the shades given them.
long long Distance(const std::vector<core::Argb>& colours, const std::array<int, kShades>& shades) {
    long long sum = 0;
    for (std::size_t i = 0; i < colours.size() && i < shades.size(); ++i) {
        sum += std::abs(LumaOf(colours[i]) - LevelOf(shades[i]));
    }
    return sum;
}

// The least distance over every choice of shades in rising order, the lowest choice on a tie:
// the choices come in rising order, and only a smaller sum replaces the best so far.
void Choose(const std::vector<core::Argb>& colours, std::size_t next, int lowest,
            std::array<int, kShades>& chosen, std::array<int, kShades>& best,
            long long& bestDistance) {
    if (next == colours.size() || next == chosen.size()) {
        if (const long long distance = Distance(colours, chosen); distance < bestDistance) {
            bestDistance = distance;
            best = chosen;
        }
        return;
    }
    const int highest = kShades - static_cast<int>(colours.size() - next);
    for (int shade = lowest; shade <= highest; ++shade) {
        chosen[next] = shade;
        Choose(colours, next + 1, shade + 1, chosen, best, bestDistance);
    }
}

} // namespace

std::vector<RankedColour> RankByBrightness(std::vector<core::Argb> colours, int lowestShade) {
    colours.resize(std::min<std::size_t>(colours.size(), kShades - lowestShade));
    for (core::Argb& colour : colours) {
        colour &= 0xFFFFFFu;
    }
    std::ranges::sort(colours, [](core::Argb a, core::Argb b) {
        return LumaOf(a) != LumaOf(b) ? LumaOf(a) < LumaOf(b) : a < b;
    });
    std::array<int, kShades> chosen{};
    std::array<int, kShades> best{};
    long long bestDistance = std::numeric_limits<long long>::max();
    Choose(colours, 0, lowestShade, chosen, best, bestDistance);
    std::vector<RankedColour> ranked;
    for (std::size_t i = 0; i < colours.size() && i < best.size(); ++i) {
        ranked.push_back({colours[i], best[i]});
    }
    return ranked;
}

ShadeColours ShadeColoursOf(const std::vector<RankedColour>& ranked) {
    ShadeColours colours{};
    std::array<bool, kShades> taken{};
    for (const RankedColour& colour : ranked) {
        colours[static_cast<std::size_t>(colour.shade)] = colour.colour | 0xFF000000u;
        taken[static_cast<std::size_t>(colour.shade)] = true;
    }
    // A colour for each shade no colour takes, one that is none of the ranked ones.
    core::Argb spare = 0xFF000000u;
    for (int shade = 0; shade < kShades; ++shade) {
        if (taken[static_cast<std::size_t>(shade)]) {
            continue;
        }
        while (std::ranges::any_of(
            colours, [spare](core::Argb colour) { return ((colour ^ spare) & 0xFFFFFFu) == 0; })) {
            ++spare;
        }
        colours[static_cast<std::size_t>(shade)] = spare;
        ++spare;
    }
    return colours;
}

} // namespace tilvane::cli
