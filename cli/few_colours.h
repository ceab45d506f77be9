#pragma once

#include "core/compositing.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace tilvane::cli {

// The distinct colours of the pixels shown it, as long as they are at most four: the colours
// --colours auto ranks, and those that tell when the shade rule reads a picture's few colours as
// fewer shades. Past four it stops looking, so a photo costs a few pixels' look.
class FewColours {
  public:
    static constexpr std::size_t kMost = 4;
    // Told the colours whenever one more is met: true when they already tell all that is asked,
    // and no more need be looked at.
    using Enough = std::function<bool(const std::vector<core::Argb>& colours)>;

    FewColours() = default;
    explicit FewColours(Enough enough) : enough_(std::move(enough)) {}

    void AddRow(const core::Argb* row, int count);

    // Whether more than kMost colours were met.
    [[nodiscard]] bool Many() const { return colours_.size() > kMost; }
    // The colours met, RRGGBB, in the order first met: at most kMost, or the first kMost + 1.
    [[nodiscard]] const std::vector<core::Argb>& Colours() const { return colours_; }

  private:
    // Whether every pixel of the row is a colour met already: the row most rows of drawn art are.
    [[nodiscard]] bool AllKnown(const core::Argb* row, int count) const;

    std::vector<core::Argb> colours_;
    // The colour of the pixel before, which drawn art repeats along a row; none at first.
    core::Argb last_ = 0xFF000000u;
    Enough enough_;
    bool settled_ = false;
};

} // namespace tilvane::cli
