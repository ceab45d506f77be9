#pragma once

#include <string>

namespace tilvane::cli {

// The temporary files a run has made and not yet put in place or removed: an interruption
// removes them before the program ends. A signal handler may walk them at any moment, so they
// are held in slots filled and emptied atomically that never move.
void TrackTemporary(const std::string& path);
void ForgetTemporary(const std::string& path);
// Calls `remove` with each tracked name; safe inside a signal handler when `remove` is.
void ForEachTemporary(void (*remove)(const char* path));

} // namespace tilvane::cli
