/*
 * Parses a program's arguments against a list of option descriptions, and writes their help. Parse
 * walks the arguments once, through Found and TakeValue, keeping the positional arguments, every
 * option name met (known or unknown) and each value paired with its option. It goes on past
 * errors, so every unknown name is gathered. IsSet, Value and ErrorText only read what Parse kept,
 * so they are asked after it. OptionsHelp lays each option's names in a column beside its wrapped
 * description.
 */
#include "cli/command_line.h"

#include "core/white_space.h"

#include <algorithm>

namespace tilvane::cli {

namespace {

// The help's line width; the description gets what is left after the indentation, the names column
// and one space.
constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kWidestNames = 50;
constexpr std::string_view kIndentation = "  ";

std::string NamesOf(const CommandLineOption& option) {
    std::string names;
    for (const std::string& name : option.names) {
        names += (names.empty() ? "" : ", ") + std::string(name.size() == 1 ? "-" : "--") + name;
    }
    return option.TakesValue() ? names + " <" + option.valueName + ">" : names;
}

// The names in a column `namesWidth` wide, the text wrapped beside them at spaces, or within a
// word longer than the line; a line break in the text starts a new line.
std::string Wrapped(const std::string& names, std::size_t namesWidth, const std::string& text) {
    std::size_t namesShown = 0;
    // Each call gives the next `namesWidth` characters of the names, padded to the column, so
    // names too long for it carry on beside the following text lines; once the names are used up,
    // the column is blank.
    const auto nextNames = [&] {
        std::string part = names.substr(std::min(namesShown, names.size()), namesWidth);
        namesShown += part.size();
        part.resize(std::max(part.size(), namesWidth), ' ');
        return part;
    };
    std::string wrapped;
    // With `namesWidth` 30, the text gets 79 - (2 + 30 + 1) = 46 columns.
    const std::size_t widest = kHelpWidth - (kIndentation.size() + namesWidth + 1);
    std::size_t lineStart = 0;
    std::ptrdiff_t lastSpace = -1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        ++column;
        if (core::IsSpace(text[i])) {
            lastSpace = static_cast<std::ptrdiff_t>(i);
        }
        std::size_t breakAt = std::string::npos;
        std::size_t nextLineStart = 0;
        // Past the width with a space on the line, the line ends before that space, and the word
        // after it starts the next line.
        if (column > widest && lastSpace != -1) {
            breakAt = static_cast<std::size_t>(lastSpace);
            nextLineStart = breakAt + 1;
        } else if ((column > widest - 1 && lastSpace == -1) || i == text.size() - 1) {
            breakAt = i + 1;
            nextLineStart = breakAt;
        } else if (text[i] == '\n') {
            breakAt = i;
            nextLineStart = i + 1;
        }
        if (breakAt != std::string::npos) {
            wrapped += std::string(kIndentation) + nextNames() + ' ' +
                       text.substr(lineStart, breakAt - lineStart) + '\n';
            column = 0;
            lastSpace = -1;
            lineStart = nextLineStart;
            if (lineStart < text.size() && core::IsSpace(text[lineStart])) {
                ++lineStart; // no line starts with a space
            }
            i = lineStart;
        }
    }
    // What is left of names longer than the text's lines, or all the names when the text is empty,
    // goes on lines of its own.
    while (namesShown < names.size()) {
        wrapped += std::string(kIndentation) + names.substr(namesShown, namesWidth) + '\n';
        namesShown += namesWidth;
    }
    return wrapped;
}

} // namespace

CommandLine::CommandLine(std::vector<const CommandLineOption*> options)
    : options_(std::move(options)) {}

// The first option, in the order given, with `name` among its names; one-letter and long names are
// looked up alike.
const CommandLineOption* CommandLine::Find(const std::string& name) const {
    for (const CommandLineOption* option : options_) {
        if (std::ranges::find(option->names, name) != option->names.end()) {
            return option;
        }
    }
    return nullptr;
}

// Every name met is kept: known ones for IsSet, unknown ones for ErrorText, so all the unknown
// names can be reported at once.
bool CommandLine::Found(const std::string& name) {
    if (Find(name) == nullptr) {
        unknownNames_.push_back(name);
        return false;
    }
    foundNames_.push_back(name);
    return true;
}

// The value of an option found in `argument`: after its '=', or the next argument.
bool CommandLine::TakeValue(const std::string& name, const std::string& argument,
                            std::vector<std::string>::const_iterator* next,
                            std::vector<std::string>::const_iterator end) {
    const CommandLineOption* option = Find(name);
    // An unknown name is already in unknownNames_, so a run of letters ending on one gets no
    // second error.
    if (option == nullptr) {
        return true;
    }
    const std::size_t assign = argument.find('=');
    if (!option->TakesValue()) {
        // An option that takes no value, written as --verbose=1, gives "Unexpected value after
        // '--verbose'.".
        if (assign != std::string::npos) {
            error_ = "Unexpected value after '" + argument.substr(0, assign) + "'.";
            return false;
        }
        return true;
    }
    if (assign != std::string::npos) {
        values_.emplace_back(option, argument.substr(assign + 1));
        return true;
    }
    // The value is the next argument, and the caller's iterator moves onto it so Parse does not
    // read it again as an argument.
    if (++*next == end) {
        error_ = "Missing value after '" + argument + "'.";
        return false;
    }
    values_.emplace_back(option, **next);
    return true;
}

bool CommandLine::Parse(const std::vector<std::string>& arguments) {
    bool fine = true;
    bool positionalOnly = false;
    const auto end = arguments.end();
    // The first argument, the program's name, is passed over.
    for (auto argument = arguments.begin() + (arguments.empty() ? 0 : 1); argument != end;
         ++argument) {
        const std::string& text = *argument;
        // A lone "-" is positional, and after "--" every argument is, even one starting with a
        // dash.
        if (positionalOnly || text == "-" || !text.starts_with('-')) {
            positional_.push_back(text);
        } else if (text == "--") {
            positionalOnly = true;
        } else if (text.starts_with("--")) {
            // The name stops at '=', or runs to the end when there is none, since npos less 2
            // still reaches past the end.
            const std::string name = text.substr(2, text.find('=') - 2);
            // `fine` is put last so each argument is still parsed after an earlier failure;
            // TakeValue is reached only for a known name.
            fine = Found(name) && TakeValue(name, text, &argument, end) && fine;
        } else {
            // Letters run together: each an option, until one that takes the rest as its value.
            std::string name;
            bool valueFound = false;
            for (std::size_t at = 1; at < text.size(); ++at) {
                name = text.substr(at, 1);
                if (!Found(name)) {
                    fine = false;
                    continue;
                }
                if (Find(name)->TakesValue()) {
                    if (at + 1 < text.size()) {
                        // The rest of the argument is the value, after an '=' if there is one:
                        // -ofile and -o=file both give "file".
                        const std::size_t valueAt = text[at + 1] == '=' ? at + 2 : at + 1;
                        values_.emplace_back(Find(name), text.substr(valueAt));
                        valueFound = true;
                    }
                    break;
                }
                // A letter that takes no value, followed by '=', ends the run; TakeValue then
                // refuses the value for it.
                if (at + 1 < text.size() && text[at + 1] == '=') {
                    break;
                }
            }
            // When the run's last letter takes a value and nothing follows it, TakeValue takes the
            // next argument; for a last letter that takes none, it only checks for '='.
            fine = (valueFound || TakeValue(name, text, &argument, end)) && fine;
        }
        // TakeValue leaves the iterator at the end when a value is missing, and the loop's
        // increment must not step past it.
        if (argument == end) {
            break;
        }
    }
    return fine;
}

std::string CommandLine::ErrorText() const {
    // An error about a value, the last one met, is told before any unknown names.
    if (!error_.empty()) {
        return error_;
    }
    if (unknownNames_.size() == 1) {
        return "Unknown option '" + unknownNames_.front() + "'.";
    }
    std::string names;
    for (const std::string& name : unknownNames_) {
        names += (names.empty() ? "" : ", ") + name;
    }
    // With no unknown names and no error, the text is empty.
    return names.empty() ? std::string() : "Unknown options: " + names + ".";
}

bool CommandLine::IsSet(const CommandLineOption& option) const {
    return std::ranges::any_of(foundNames_, [&option](const std::string& name) {
        return std::ranges::find(option.names, name) != option.names.end();
    });
}

std::string CommandLine::Value(const CommandLineOption& option) const {
    // Searching from the last value means an option given twice takes its later value; an option
    // never given reads as empty, just like an empty value.
    for (auto value = values_.rbegin(); value != values_.rend(); ++value) {
        if (value->first == &option) {
            return value->second;
        }
    }
    return {};
}

std::string CommandLine::OptionsHelp(const std::string& argumentName,
                                     const std::string& argumentDescription) const {
    std::size_t namesWidth = 0;
    for (const CommandLineOption* option : options_) {
        namesWidth = std::max(namesWidth, NamesOf(*option).size());
    }
    // One space more than the longest names, capped at kWidestNames; longer names go on over
    // several lines of the column.
    namesWidth = std::min(kWidestNames, namesWidth + 1);
    std::string help = "Options:\n";
    for (const CommandLineOption* option : options_) {
        help += Wrapped(NamesOf(*option), namesWidth, option->description);
    }
    // The arguments' part uses the same column, so its text lines up with the options'.
    return help + "\nArguments:\n" + Wrapped(argumentName, namesWidth, argumentDescription);
}

} // namespace tilvane::cli
