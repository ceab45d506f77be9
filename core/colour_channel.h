#pragma once

#include "core/packed_colour.h"

#include <cstdint>
#include <string_view>

namespace tilvane::core {

// One channel of a packed colour, the channel named by a key compared case-insensitively and
// exactly (no trimming): "R", "RED" or "0"; "G", "GREEN" or "1"; "B", "BLUE" or "2". Any other key
// gives 0. For a colour whose top byte is not 0 the green result keeps that byte, shifted down
// by eight bits, as callers of this function have always received it.
std::int32_t ColourChannel(PackedColour colour, std::string_view key);

} // namespace tilvane::core
