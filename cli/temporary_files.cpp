/*
 * Keeps a fixed table of 64 atomic slots, each holding a heap copy of a temporary file's name or
 * null. TrackTemporary claims the first empty slot by compare-exchange, ForgetTemporary empties
 * the slot with a matching name and frees its copy, and ForEachTemporary hands each held name to a
 * callback without locking or allocating.
 */
#include "cli/temporary_files.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace tilvane::cli {

namespace {

// A run writes a few outputs, each with one temporary file at most.
constexpr std::size_t kMostTemporaries = 64;
std::array<std::atomic<char*>, kMostTemporaries> temporaries{};

} // namespace

void TrackTemporary(const std::string& path) {
    auto* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(path.size()) + 1));
    if (copy == nullptr) {
        return;
    }
    std::memcpy(copy, path.c_str(), static_cast<std::size_t>(path.size()) + 1);
    for (std::atomic<char*>& slot : temporaries) {
        char* expected = nullptr;
        if (slot.compare_exchange_strong(expected, copy)) {
            return;
        }
    }
    // Every slot is taken, so the name goes untracked.
    std::free(copy);
}

void ForgetTemporary(const std::string& path) {
    for (std::atomic<char*>& slot : temporaries) {
        char* held = slot.load();
        if (held != nullptr && path == held && slot.compare_exchange_strong(held, nullptr)) {
            std::free(held);
            return;
        }
    }
}

void ForEachTemporary(void (*remove)(const char* path)) {
    for (std::atomic<char*>& slot : temporaries) {
        if (const char* path = slot.load()) {
            remove(path);
        }
    }
}

} // namespace tilvane::cli
