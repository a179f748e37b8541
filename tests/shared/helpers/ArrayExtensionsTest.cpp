#include "shared/helpers/ArrayExtensions.h"
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using Keldo::Helpers::ArrayExtensions;
using Ints = std::vector<int>;

TEST(ArrayExtensions, AddGrowsByOneAndPlacesByIndex) {
    struct Case {
        Ints before;
        int index;
        Ints after;
    } cases[] = {
        {{}, -1, {9}},                   // -1 on an empty array: one element holding the value
        {{}, 0, {9}},                    // the old length is allowed
        {{1, 2, 3}, -1, {1, 2, 3, 9}},   //
        {{1, 2, 3}, 0, {9, 1, 2, 3}},    // shifts everything from the index one place right
        {{1, 2, 3}, 1, {1, 9, 2, 3}},    //
        {{1, 2, 3}, 3, {1, 2, 3, 9}},    // the old length: same as appending
        {{1, 2, 3}, -2, {1, 2, 3, 0}},   // other negatives: grown, default at the end, value dropped
        {{1, 2, 3}, -100, {1, 2, 3, 0}}, //
    };
    for (auto& c : cases) {
        Ints a = c.before;
        ArrayExtensions::Add(&a, 9, c.index);
        EXPECT_EQ(a, c.after) << "index " << c.index << " on " << c.before.size() << " elements";
    }
}

TEST(ArrayExtensions, AddAboveTheOldLengthIsRefusedAndChangesNothing) {
    for (Ints before : {Ints{}, Ints{1, 2, 3}}) {
        Ints a = before;
        int index = static_cast<int>(before.size()) + 1;
        EXPECT_THROW(ArrayExtensions::Add(&a, 9, index), std::out_of_range);
        EXPECT_EQ(a, before);
    }
}

TEST(ArrayExtensions, RemoveKeepsOrderAndClampsToTheLastElement) {
    struct Case {
        Ints before;
        int index;
        Ints after;
    } cases[] = {
        {{5}, 0, {}},                  //
        {{5}, 5, {}},                  // one element: empty whatever the index
        {{5}, -3, {}},                 // ...even a negative one
        {{1, 2, 3, 4}, 0, {2, 3, 4}},  //
        {{1, 2, 3, 4}, 1, {1, 3, 4}},  // the others keep their order
        {{1, 2, 3, 4}, 3, {1, 2, 3}},  //
        {{1, 2, 3, 4}, 10, {1, 2, 3}}, // past the end: the last goes
        {{}, 2, {}},                   // an empty array is left alone
        {{}, -1, {}},                  //
    };
    for (auto& c : cases) {
        Ints a = c.before;
        ArrayExtensions::Remove(&a, c.index);
        EXPECT_EQ(a, c.after) << "index " << c.index << " on " << c.before.size() << " elements";
    }
}

TEST(ArrayExtensions, RemoveWithANegativeIndexIsRefusedAndChangesNothing) {
    Ints a{1, 2, 3};
    EXPECT_THROW(ArrayExtensions::Remove(&a, -1), std::out_of_range);
    EXPECT_EQ(a, (Ints{1, 2, 3}));
}

TEST(ArrayExtensions, SwapExchangesOnlyValidIndices) {
    struct Case {
        int from, to;
        std::vector<std::string> after;
    } cases[] = {
        {0, 2, {"c", "b", "a"}},  {2, 0, {"c", "b", "a"}}, {1, 1, {"a", "b", "c"}},
        {-1, 0, {"a", "b", "c"}}, {0, 3, {"a", "b", "c"}}, {3, -1, {"a", "b", "c"}},
    };
    for (auto& c : cases) {
        std::vector<std::string> a{"a", "b", "c"};
        ArrayExtensions::Swap(&a, c.from, c.to);
        EXPECT_EQ(a, c.after) << c.from << " <-> " << c.to;
    }
}

TEST(ArrayExtensions, AMissingArrayIsLeftAloneAndCountsAsEmpty) {
    Ints* missing = nullptr;
    ArrayExtensions::Add(missing, 1, 5); // not even the index is checked
    ArrayExtensions::Remove(missing, -1);
    ArrayExtensions::Swap(missing, 0, 1);
    EXPECT_TRUE(ArrayExtensions::IsNullOrEmpty(missing));
    EXPECT_EQ(ArrayExtensions::GetRandomElement(missing), 0);

    Ints empty, one{4};
    EXPECT_TRUE(ArrayExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(ArrayExtensions::IsNullOrEmpty(&one));
}
