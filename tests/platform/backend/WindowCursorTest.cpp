/*
 * Runs an engine on an offscreen window backend one frame at a time and checks that each change of
 * cursor visibility on the engine's input has reached the window after the next frame.
 */
#include "GlTestSupport.h"
#include "platform/backend/window/WindowBackend.h"
#include "platform/scene/Engine.h"

using namespace platform;

// The system cursor follows the game's input state: hidden while the game hides it, shown again after.
TEST(WindowCursor, TheWindowShowsTheCursorAsTheGameSays) {
    TF_REQUIRE_DISPLAY();
    Engine engine(Engine::Options{1, false});
    engine.scenes().LoadSceneNow("cursor", nullptr);
    WindowBackend::Options o;
    o.window.offscreen = true;
    o.fixedFrameTime = true;
    o.sound = false;
    std::string error;
    auto backend = WindowBackend::Create(o, &error);
    ASSERT_TRUE(backend) << error;
    // Taken before the move below empties the pointer; the reference is good only while the engine
    // keeps the backend.
    WindowBackend& window = *backend;
    engine.SetBackend(std::move(backend));
    engine.RunFrames(1);
    EXPECT_TRUE(window.window().cursorVisible());
    engine.input().SetCursorVisible(false);
    engine.RunFrames(1);
    EXPECT_FALSE(window.window().cursorVisible());
    engine.input().SetCursorVisible(true);
    engine.RunFrames(1);
    EXPECT_TRUE(window.window().cursorVisible());
    engine.scenes().Unload();
}
