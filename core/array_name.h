#pragma once

#include <string_view>

namespace tilvane::core {

// Whether a name can stand as the array's name in the char map's declaration and compile as C
// and as C++: an identifier (ASCII letters, digits and _, not starting with a digit) that is
// neither a keyword of either language nor the element type's own name.
[[nodiscard]] bool IsUsableArrayName(std::string_view name);

} // namespace tilvane::core
