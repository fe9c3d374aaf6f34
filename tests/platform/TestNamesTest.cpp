// Every row of a parameterised suite is named by ts::test::CaseName (tests/CaseName.h): a row
// left to gtest's own numbering would say "/3" in ctest and in a failure instead of what broke.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

TEST(TestNames, EveryParameterisedRowHasAName) {
    const testing::UnitTest& all = *testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& test = *suite.GetTestInfo(t);
            if (!test.value_param())
                continue;
            const std::string name = test.name();
            const std::string row = name.substr(name.rfind('/') + 1);
            EXPECT_FALSE(std::all_of(row.begin(), row.end(),
                                     [](unsigned char ch) { return std::isdigit(ch); }))
                << suite.name() << "." << name << ": give its suite ts::test::CaseName()";
        }
    }
}

} // namespace
