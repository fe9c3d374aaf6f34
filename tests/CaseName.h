#pragma once
// Names of the rows of parameterised suites. Every case type has a PrintTo next to it that says
// in a few words what the row is ("level 5 cleared 12"); CaseName makes the row's name from that
// text, so ctest and a failure both say which row broke, and the names stay the same from build
// to build:
//
//   void PrintTo(const ClearCase& c, std::ostream* os) { *os << "level " << c.level; }
//   INSTANTIATE_TEST_SUITE_P(Rule, ClearProgress, ::testing::Values(...), ts::test::CaseName());
//
// Letters and digits are kept, a minus sign before a digit reads "minus", and every other run
// of characters becomes one underscore.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace ts::test {

// The row name for a case's printed text.
inline std::string CaseNameOf(const std::string& text) {
    std::string name;
    bool gap = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        const bool minus = ch == '-' && i + 1 < text.size() &&
                           std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
                           (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])));
        if (!std::isalnum(ch) && !minus) {
            gap = !name.empty();
            continue;
        }
        if (gap)
            name += '_';
        gap = false;
        name += minus ? std::string("minus") : std::string(1, static_cast<char>(ch));
    }
    return name.empty() ? "empty" : name;
}

// The name generator of every parameterised suite.
struct CaseName {
    template <class T>
    std::string operator()(const testing::TestParamInfo<T>& info) const {
        return CaseNameOf(testing::PrintToString(info.param));
    }
};

} // namespace ts::test
