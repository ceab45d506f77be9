#include "cli/depfile.h"

namespace tilvane::cli {

namespace {

std::string Escaped(const std::string& name) {
    std::string escaped;
    for (const char c : name) {
        if (c == ' ' || c == '#' || c == ':') {
            escaped += '\\';
        } else if (c == '$') {
            escaped += '$';
        }
        escaped += c;
    }
    return escaped;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += Escaped(name);
    }
    return joined;
}

} // namespace

std::string DepfileText(const std::vector<std::string>& targets,
                        const std::vector<std::string>& prerequisites) {
    std::string rule = Joined(targets) + ":";
    if (!prerequisites.empty()) {
        rule += ' ';
        rule += Joined(prerequisites);
    }
    return rule + '\n';
}

} // namespace tilvane::cli
