#pragma once

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace tilvane::testing_support {

// A parameterised test's name from its case's own name: "grey 70, red 71" becomes
// "grey_70__red_71", since test names take letters, digits and underscores only.
template <typename Case> std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
}

} // namespace tilvane::testing_support
