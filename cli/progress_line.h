#pragma once

#include <chrono>
#include <string>

namespace tilvane::cli {

// How far a long run has come, on one line of standard error that rewrites itself: shown only
// when standard error is a terminal and the run has taken more than a second, so logs and
// short runs stay clean; cleared again at the end.
class ProgressLine {
  public:
    explicit ProgressLine(bool shown);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // `done` of `total` of what is named.
    void Update(const std::string& what, long long done, long long total);

  private:
    using Clock = std::chrono::steady_clock;

    bool shown_;
    bool written_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_{};
};

} // namespace tilvane::cli
