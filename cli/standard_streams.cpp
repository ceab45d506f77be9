/*
 * Both streams are tested before either is reopened. Each one found closed is then pointed at the
 * null device, and the result goes back to the caller.
 */
#include "cli/standard_streams.h"

#include "cli/file_system.h"

namespace tilvane::cli {

ClosedStreams HoldClosedStandardStreams() {
    const ClosedStreams closed{IsClosed(kStandardInput), IsClosed(kStandardOutput)};
    if (closed.input) {
        PointAtNullDevice(kStandardInput, false);
    }
    if (closed.output) {
        PointAtNullDevice(kStandardOutput, true);
    }
    return closed;
}

} // namespace tilvane::cli
