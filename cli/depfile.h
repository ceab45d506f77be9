#pragma once

#include <string>
#include <vector>

namespace tilvane::cli {

// A make rule naming what a run wrote as its targets and what it read as their prerequisites,
// as compilers write dependency files, so make and ninja know every input of a rule: each name
// with its spaces, '#' and ':' escaped by a backslash and '$' doubled, as both read them.
[[nodiscard]] std::string DepfileText(const std::vector<std::string>& targets,
                                      const std::vector<std::string>& prerequisites);

} // namespace tilvane::cli
