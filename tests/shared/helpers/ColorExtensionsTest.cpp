/*
 * Checks that replacing one colour channel, or the three colour channels together, gives a colour
 * with the remaining channels unchanged.
 */
#include "shared/helpers/ColorExtensions.h"
#include <gtest/gtest.h>

using namespace platform;
using Keldo::Helpers::ColorExtensions;

TEST(ColorExtensions, EachSetterReplacesOnlyItsChannel) {
    const Color c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(ColorExtensions::SetR(c, 0.9f), Color(0.9f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(ColorExtensions::SetG(c, 0.9f), Color(0.1f, 0.9f, 0.3f, 0.4f));
    EXPECT_EQ(ColorExtensions::SetB(c, 0.9f), Color(0.1f, 0.2f, 0.9f, 0.4f));
    EXPECT_EQ(ColorExtensions::SetA(c, 0.9f), Color(0.1f, 0.2f, 0.3f, 0.9f));
}

TEST(ColorExtensions, ChangeColorExceptAKeepsTheFirstColoursAlpha) {
    EXPECT_EQ(ColorExtensions::ChangeColorExceptA(Color(0.1f, 0.2f, 0.3f, 0.25f), Color(1, 0.5f, 0, 1)),
              Color(1, 0.5f, 0, 0.25f));
    // Alpha 0 is kept as well: white's own alpha of 1 must not replace it.
    EXPECT_EQ(ColorExtensions::ChangeColorExceptA(Color::clear(), Color::white()), Color(1, 1, 1, 0));
}
