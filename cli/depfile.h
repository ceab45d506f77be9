#pragma once

#include "core/outcome.h"

#include <string>
#include <vector>

namespace tilvane::cli {

// A make rule naming what a run wrote as its targets and what it read as their prerequisites,
// as compilers write dependency files, so make and ninja know every input of a rule. Each name
// is escaped as both read it: a space by a backslash, the backslashes just before it doubled;
// '#' and ':' by a backslash; '$' doubled.
[[nodiscard]] std::string DepfileText(const std::vector<std::string>& targets,
                                      const std::vector<std::string>& prerequisites);

// Refused when a name cannot stand in the rule so that make and ninja both read it. No
// escape spells a line break (it ends the rule, and what follows is read as a recipe or a rule
// of its own) or ';' (make reads the rest of the line as a recipe); '%' makes a target a pattern,
// which only make lets a backslash undo; ninja reads a tab, another control byte, any of
// " & ' * < > ? ^ ` | and a backslash that ends a name otherwise than make, whatever escapes them.
[[nodiscard]] core::Outcome<> JudgeDepfileNames(const std::vector<std::string>& targets,
                                                const std::vector<std::string>& prerequisites);

} // namespace tilvane::cli
