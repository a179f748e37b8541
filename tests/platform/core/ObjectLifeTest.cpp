#include "platform/core/ObjectLife.h"
#include <gtest/gtest.h>
#include <set>
#include <vector>

using platform::LifeHandle;
using platform::ObjectLife;

// A cell goes back to the pool with its last handle, never before: a handle that outlives the object still
// reads its death, and a new life never lands on a cell someone still holds.
TEST(ObjectLife, CellLivesUntilItsLastHandleAndIsNotSharedMeanwhile) {
    LifeHandle kept;
    {
        LifeHandle owner = LifeHandle::Make();
        LifeHandle copy = owner;
        kept = std::move(copy);
        owner->alive = false;
    }
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->alive);
    EXPECT_EQ(kept->handles, 1u);

    std::vector<LifeHandle> fresh;
    std::set<ObjectLife*> cells;
    for (int i = 0; i < 10000; ++i) { // past one block of cells
        fresh.push_back(LifeHandle::Make());
        EXPECT_NE(fresh.back().get(), kept.get());
        EXPECT_TRUE(fresh.back()->alive);
        cells.insert(fresh.back().get());
    }
    EXPECT_EQ(cells.size(), fresh.size());

    // Freed cells are reused, fresh.
    ObjectLife* freed = fresh.front().get();
    fresh.front()->alive = false;
    fresh.front() = LifeHandle();
    LifeHandle again = LifeHandle::Make();
    EXPECT_EQ(again.get(), freed);
    EXPECT_TRUE(again->alive);
    EXPECT_EQ(again->handles, 1u);
}
