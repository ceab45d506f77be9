#pragma once

#include "core/outcome.h"

#include <memory>
#include <string>
#include <string_view>

namespace tilvane::cli {

// An output's bytes kept in an unnamed temporary file while the run makes them, rather than in
// memory: the preview of a 16384 x 16384 area takes hundreds of MB. Written once, front to back,
// then copied out a piece at a time as often as asked.
class SpooledBytes {
  public:
    // A new, empty spool; refused, with the reason, when no temporary file can be made.
    [[nodiscard]] static core::Outcome<std::unique_ptr<SpooledBytes>> Create();
    SpooledBytes(const SpooledBytes&) = delete;
    SpooledBytes& operator=(const SpooledBytes&) = delete;
    ~SpooledBytes();

    // False, with errno set, when the disk takes no more.
    [[nodiscard]] bool Append(std::string_view bytes);
    [[nodiscard]] long long Size() const { return size_; }
    // Every byte, from the first, written to the descriptor; false with errno set on failure.
    [[nodiscard]] bool CopyTo(int descriptor) const;

  private:
    explicit SpooledBytes(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
    long long size_ = 0;
};

} // namespace tilvane::cli
