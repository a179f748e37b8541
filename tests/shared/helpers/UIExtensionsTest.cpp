/*
 * Runs the four UIExtensions colour setters through a table of function pointers and compares the
 * whole colour after each, so a setter that touched a second channel would fail.
 */
#include "shared/helpers/UIExtensions.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

using Keldo::Helpers::UIExtensions;
using namespace platform;

class UIExtensionsTest : public EngineTest {};

TEST_F(UIExtensionsTest, EachSetterChangesOneChannelAndKeepsTheOthers) {
    Image& image = scene().CreateObject("image").AddComponent<Image>();
    struct Case {
        void (*set)(Graphic&, float);
        Color want;
    } cases[] = {
        {&UIExtensions::SetColorR, {0.9f, 0.2f, 0.3f, 0.4f}},
        {&UIExtensions::SetColorG, {0.1f, 0.9f, 0.3f, 0.4f}},
        {&UIExtensions::SetColorB, {0.1f, 0.2f, 0.9f, 0.4f}},
        {&UIExtensions::SetColorA, {0.1f, 0.2f, 0.3f, 0.9f}},
    };
    for (const Case& c : cases) {
        // Starts over from four different values, so mixed-up channels cannot go unnoticed.
        image.color = {0.1f, 0.2f, 0.3f, 0.4f};
        c.set(image, 0.9f);
        EXPECT_EQ(image.color, c.want);
    }
}
