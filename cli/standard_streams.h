#pragma once

namespace tilvane::cli {

// The standard streams the program was started without.
struct ClosedStreams {
    bool input = false;
    bool output = false;
};

// Call first thing: notes which of standard input and output were closed at start, and holds
// their descriptors open on the null device, so no file the program opens later takes their
// place and is read as input or written as output.
[[nodiscard]] ClosedStreams HoldClosedStandardStreams();

} // namespace tilvane::cli
