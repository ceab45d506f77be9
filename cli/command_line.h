#pragma once

#include <string>
#include <vector>

namespace tilvane::cli {

// One option: its names (one letter for -x, longer for --name), its help text, and the name of
// the value it takes, if it takes one.
struct CommandLineOption {
    std::vector<std::string> names;
    std::string description;
    std::string valueName;

    [[nodiscard]] bool TakesValue() const { return !valueName.empty(); }
};

// The arguments read against a set of options, the way GUI toolkits' parsers read them: --name,
// --name=VALUE and --name VALUE; -x, -xVALUE, -x=VALUE and -x VALUE, letters run together in
// one argument (-uo FILE); "-" alone and everything after "--" positional; options anywhere
// among the positional arguments. An option given twice takes its last value.
class CommandLine {
  public:
    explicit CommandLine(std::vector<const CommandLineOption*> options);

    // Reads the arguments, program name first; false when one is wrong (ErrorText says why).
    bool Parse(const std::vector<std::string>& arguments);
    [[nodiscard]] std::string ErrorText() const;

    [[nodiscard]] bool IsSet(const CommandLineOption& option) const;
    // The option's last value; empty when it was not given.
    [[nodiscard]] std::string Value(const CommandLineOption& option) const;
    [[nodiscard]] const std::vector<std::string>& Positional() const { return positional_; }

    // The help: "Options:" and each option with its text, wrapped to 79 columns beside the
    // names, then "Arguments:" and the positional argument likewise.
    [[nodiscard]] std::string OptionsHelp(const std::string& argumentName,
                                          const std::string& argumentDescription) const;

  private:
    [[nodiscard]] const CommandLineOption* Find(const std::string& name) const;
    bool Found(const std::string& name);
    bool TakeValue(const std::string& name, const std::string& argument,
                   std::vector<std::string>::const_iterator* next,
                   std::vector<std::string>::const_iterator end);

    std::vector<const CommandLineOption*> options_;
    std::vector<std::string> foundNames_;
    std::vector<std::string> unknownNames_;
    std::vector<std::pair<const CommandLineOption*, std::string>> values_;
    std::vector<std::string> positional_;
    std::string error_;
};

} // namespace tilvane::cli
