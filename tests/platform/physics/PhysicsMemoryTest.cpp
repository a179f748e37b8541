// A pile of bodies needs room for its contacts while it lasts; once it is gone and the steps have long
// needed little, the world gives that room back.
#include "PhysicsTestSupport.h"
#include "platform/core/ProcessMemory.h"

using namespace platform;

class PhysicsMemory : public EngineTest {};

TEST_F(PhysicsMemory, ThePileGoneTheWorldsRoomForContactsComesBack) {
    SceneObject& ground = scene().CreateObject("ground");
    ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    ground.transform().SetPosition({0, -0.5f, 0});
    Frames(2);
    const double before = static_cast<double>(ProcessMemory::HeapInUseBytes());
    ASSERT_GT(before, 0);

    // 1,200 boxes dropped in a tight column: thousands of touching pairs for a few seconds.
    std::vector<SceneObject*> pile;
    for (int i = 0; i < 1200; ++i) {
        SceneObject& box = scene().CreateObject("box");
        box.transform().SetPosition({static_cast<float>(i % 10) * 0.9f - 4.5f,
                                     0.5f + static_cast<float>(i / 100),
                                     static_cast<float>(i / 10 % 10) * 0.9f - 4.5f});
        box.AddComponent<BoxCollider>();
        box.AddComponent<Rigidbody>();
        pile.push_back(&box);
    }
    Frames(120);
    const double piled = static_cast<double>(ProcessMemory::HeapInUseBytes());
    for (SceneObject* box : pile)
        scene().Destroy(*box);
    Frames(1);
    const double cleared = static_cast<double>(ProcessMemory::HeapInUseBytes());
    // 25 s of quiet steps.
    Frames(1500);
    const double after = static_cast<double>(ProcessMemory::HeapInUseBytes());
    constexpr double kMB = 1024.0 * 1024.0;
    SCOPED_TRACE("heap before " + std::to_string(before / kMB) + " MB, piled " + std::to_string(piled / kMB) +
                 " MB, bodies gone " + std::to_string(cleared / kMB) + " MB, after the quiet " +
                 std::to_string(after / kMB) + " MB");
    EXPECT_GT(piled, before + 4 * kMB) << "the pile should need room";
    EXPECT_LT(after, before + 2 * kMB);
}
