/*
 * Checks that a body released by the delayed setter really starts to move under gravity, beyond
 * its flag having changed. The fixture holds it kinematic with gravity on, so it stays put until
 * then.
 */
#include "shared/helpers/PhysicsBodyExtensions.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using Keldo::Helpers::PhysicsBodyExtensions;
using namespace platform;

namespace {

struct Owner : Behaviour {};

class SetKinematicTest : public EngineTest {
protected:
    SetKinematicTest()
        : owner(scene().CreateObject("owner").AddComponent<Owner>()),
          body(scene().CreateObject("gun").AddComponent<Rigidbody>()) {
        body.sceneObject().AddComponent<BoxCollider>();
        body.SetIsKinematic(true);
        body.SetUseGravity(true);
    }
    Owner& owner;
    Rigidbody& body;
};

} // namespace

TEST_F(SetKinematicTest, TheReleasedBodyFalls) {
    float y = body.transform().position().y;
    PhysicsBodyExtensions::SetKinematic(body, false, owner, 0.25f);
    // One second in all: 0.25 s of waiting, then about 0.75 s of falling.
    Frames(60);
    EXPECT_LT(body.transform().position().y, y - 1.0f);
}
