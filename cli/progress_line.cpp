/*
 * Writes the progress line at most every 200 ms, only from a second after construction, and clears
 * it on destruction only if it was ever written.
 */
#include "cli/progress_line.h"

#include <cstdio>

namespace tilvane::cli {

namespace {

constexpr std::chrono::milliseconds kQuietFor{1000};
constexpr std::chrono::milliseconds kEvery{200};

} // namespace

ProgressLine::ProgressLine(bool shown) : shown_(shown) {}

ProgressLine::~ProgressLine() {
    if (written_) {
        // Back to the line's start, and the line cleared.
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
}

void ProgressLine::Update(const std::string& what, long long done, long long total) {
    const Clock::time_point now = Clock::now();
    // last_ starts at the clock's epoch, so the first update past the quiet second is not held
    // back by kEvery.
    if (!shown_ || now - start_ < kQuietFor || now - last_ < kEvery) {
        return;
    }
    last_ = now;
    written_ = true;
    // "\033[K" clears what a longer earlier line left past this one.
    std::fprintf(stderr, "\rtilvane-convert: %s: %lld of %lld rows of tiles\033[K", what.c_str(),
                 done, total);
    std::fflush(stderr);
}

} // namespace tilvane::cli
