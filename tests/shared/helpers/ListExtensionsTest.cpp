/*
 * Checks random picks from a list, with and without index bounds, through ListExtensions and
 * ArrayExtensions. The fixture installs its own generator in the services table, which the picks
 * draw from, and the tests repeat a pick and collect the results in a set to see which elements
 * can come out.
 */
#include "shared/helpers/ListExtensions.h"
#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include "shared/helpers/ArrayExtensions.h"
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using Keldo::Helpers::ArrayExtensions;
using Keldo::Helpers::ListExtensions;

namespace {
// Installs a seeded generator as the run's one for the test.
class GetRandomElement : public ::testing::Test {
protected:
    GetRandomElement() { services.random = &random; }
    // The fixed seed makes the draws the same on each run, so the set comparisons cannot fail now
    // and then by chance.
    platform::Random random{3};
    platform::Services services;
    platform::ServicesScope installed{services};
};
} // namespace

TEST_F(GetRandomElement, DefaultsCanReturnEveryElementTheLastIncluded) {
    std::vector<std::string> list{"a", "b", "c", "d"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(ListExtensions::GetRandomElement(&list));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c", "d"}));
}

TEST_F(GetRandomElement, DrawsFromFromUpToButExcludingTo) {
    std::vector<int> list{10, 11, 12, 13, 14};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(ListExtensions::GetRandomElement(&list, 1, 3));
    EXPECT_EQ(seen, (std::set<int>{11, 12}));
    // Equal bounds give that index.
    EXPECT_EQ(ListExtensions::GetRandomElement(&list, 4, 4), 14);
}

TEST_F(GetRandomElement, OneElementAlwaysAndMissingOrEmptyGiveTheDefault) {
    std::vector<int> one{7};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ArrayExtensions::GetRandomElement(&one), 7);
    std::vector<std::string> empty;
    EXPECT_EQ(ListExtensions::GetRandomElement(&empty), "");
    const std::vector<int>* missing = nullptr;
    // The bounds 2 and 5 are not checked when there is no list.
    EXPECT_EQ(ListExtensions::GetRandomElement(missing, 2, 5), 0);
}

TEST_F(GetRandomElement, AnIndexOutsideTheListIsRefused) {
    std::vector<int> list{1, 2, 3};
    // Drawing from 3 up to but excluding 4 can give just index 3, one past the last, so the
    // refusal does not depend on the draw.
    EXPECT_THROW(ListExtensions::GetRandomElement(&list, 3, 4), std::out_of_range);
    EXPECT_THROW(ListExtensions::GetRandomElement(&list, -3, -2), std::out_of_range);
}
