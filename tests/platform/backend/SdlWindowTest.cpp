// Events are injected into SDL's queue the way the system would deliver them, to check their translation.
#include "GlTestSupport.h"
#include <SDL2/SDL.h>
#include <chrono>
#include <thread>

using namespace platform;
using namespace gltest;

namespace {

using Type = InputEvent::Type;

// Builds a button event with x and y counted from the top left, as SDL does. Passing
// SDL_TOUCH_MOUSEID as `which` marks it as a mouse event that SDL made up from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, not pixels, with y running down from
// the top.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The integer fields lose any fraction; the precise ones exist only from SDL 2.0.18 on, so older
// headers must not see them.
SDL_Event Wheel(float x, float y, bool flipped = false, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = static_cast<Sint32>(x);
    e.wheel.y = static_cast<Sint32>(y);
#if SDL_VERSION_ATLEAST(2, 0, 18)
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
#endif
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    e.wheel.which = which;
    return e;
}

// Only the key code is filled in and the scancode stays zero, so the translation has to work from
// the code. `repeat` marks the further presses sent while a key is held.
SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event WindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

// Expected event with y counted from the bottom. Wheel events use it too, with x and y holding
// notches instead of a position.
InputEvent Pointer(Type t, float x, float y, int button = 0) {
    InputEvent e;
    e.type = t;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

InputEvent KeyEvent(Type t, KeyCode k) {
    InputEvent e;
    e.type = t;
    e.key = k;
    return e;
}

// The position, button and key keep their defaults, and the test compares those as well.
InputEvent Plain(Type t) {
    InputEvent e;
    e.type = t;
    return e;
}

// Returns what the window makes of the given events alone: the first poll empties the queue, and
// the second picks up what was pushed, in order.
std::vector<InputEvent> Translate(SdlWindow& window, std::vector<SDL_Event> events) {
    window.PollEvents(); // whatever the system queued before
    for (SDL_Event& e : events)
        SDL_PushEvent(&e);
    return window.PollEvents();
}

} // namespace

// Feeds each case through the shared window and compares the results field by field. In a window
// 960 high, mouse row 20 becomes 960 - 1 - 20 = 939. Fingers scale to the last pixel: (0.5, 0.25)
// gives 0.5 * 539 = 269.5 and 0.75 * 959 = 719.25. SDL numbers left, middle and right 1, 2, 3,
// while the expected buttons are 0, 2, 1; the X1 button yields nothing.
TEST(SdlWindow, TranslatesSystemEventsToInputEvents) {
    TF_REQUIRE_DISPLAY();
    SdlWindow& window = *GlTarget::Get().window;
    // Tests that draw may have left the shared window at another size, and the expected positions
    // hold only for this one.
    window.SetSize(540, 960);
    struct Case {
        const char* what;
        std::vector<SDL_Event> in;
        std::vector<InputEvent> out;
    } cases[] = {
        {"mouse buttons, y flipped to the bottom",
         {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
          MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 539, 959),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5)},
         {Pointer(Type::PointerDown, 10, 939, 0), Pointer(Type::PointerUp, 0, 959, 1),
          Pointer(Type::PointerDown, 539, 0, 2)}},
        {"mouse motion", {MouseMotion(100, 900)}, {Pointer(Type::PointerMove, 100, 59)}},
        {"the wheel in notches up and across, a flipped one turned back, touches' dropped",
         {Wheel(0, 2), Wheel(-1, 0), Wheel(0, 3, true), Wheel(0, 1, false, SDL_TOUCH_MOUSEID)},
         {Pointer(Type::Wheel, 0, 2), Pointer(Type::Wheel, -1, 0), Pointer(Type::Wheel, 0, -3)}},
        {"mouse events made up from touches are dropped",
         {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID),
          MouseMotion(1, 2, SDL_TOUCH_MOUSEID)},
         {}},
        {"the first finger is the pointer",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f),
          Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), Finger(SDL_FINGERMOTION, 7, 0.0f, 1.0f),
          Finger(SDL_FINGERUP, 8, 0.8f, 0.8f), Finger(SDL_FINGERUP, 7, 1.0f, 0.0f)},
         {Pointer(Type::PointerDown, 269.5f, 719.25f), Pointer(Type::PointerMove, 0, 0),
          Pointer(Type::PointerUp, 539, 959)}},
        {"after the first finger lifts, the next one down leads",
         {Finger(SDL_FINGERDOWN, 9, 0.0f, 0.0f)},
         {Pointer(Type::PointerDown, 0, 959)}},
        {"keys; repeats and keys the game does not read are dropped",
         {Key(SDL_KEYDOWN, SDLK_a), Key(SDL_KEYDOWN, SDLK_a, true), Key(SDL_KEYUP, SDLK_a),
          Key(SDL_KEYDOWN, SDLK_7), Key(SDL_KEYDOWN, SDLK_F1), Key(SDL_KEYDOWN, SDLK_F12),
          Key(SDL_KEYDOWN, SDLK_KP_ENTER), Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_SPACE),
          Key(SDL_KEYDOWN, SDLK_RCTRL), Key(SDL_KEYDOWN, SDLK_CAPSLOCK)},
         {KeyEvent(Type::KeyDown, KeyCode::A), KeyEvent(Type::KeyUp, KeyCode::A),
          KeyEvent(Type::KeyDown, KeyCode::Alpha7), KeyEvent(Type::KeyDown, KeyCode::F1),
          KeyEvent(Type::KeyDown, KeyCode::F12), KeyEvent(Type::KeyDown, KeyCode::Return),
          KeyEvent(Type::KeyDown, KeyCode::Escape), KeyEvent(Type::KeyUp, KeyCode::Space),
          KeyEvent(Type::KeyDown, KeyCode::RightControl)}},
        {"focus and quit",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
          WindowEvent(SDL_WINDOWEVENT_CLOSE), SDL_Event{SDL_QUIT}},
         {Plain(Type::FocusLost), Plain(Type::FocusGained), Plain(Type::Quit), Plain(Type::Quit)}},
    };
    // Finger ids carry over between cases, as they would on a real screen.
    window.PollEvents();
    // The order of the cases matters: finger 9 can lead only because finger 7, the pointer of the
    // case before, was lifted there.
    for (auto& c : cases) {
        std::vector<InputEvent> got = Translate(window, c.in);
        // Stops the test on a mismatch, since the loop below indexes both lists by the same count.
        // For the case that expects no events this is the whole check.
        ASSERT_EQ(got.size(), c.out.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, c.out[i].type) << c.what << " #" << i;
            EXPECT_EQ(got[i].button, c.out[i].button) << c.what << " #" << i;
            EXPECT_EQ(got[i].key, c.out[i].key) << c.what << " #" << i;
            EXPECT_FLOAT_EQ(got[i].x, c.out[i].x) << c.what << " #" << i;
            EXPECT_FLOAT_EQ(got[i].y, c.out[i].y) << c.what << " #" << i;
        }
    }
}

// Uses a window of its own, not the shared offscreen one, because the new size has to come back
// from the display server as an event.
TEST(SdlWindow, ResizingAVisibleWindowReportsTheNewSize) {
    TF_REQUIRE_DISPLAY();
    SdlWindowOptions o;
    o.width = 200;
    o.height = 300;
    o.vsync = false;
    std::string error;
    auto window = SdlWindow::Create(o, &error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->width(), 200);
    EXPECT_EQ(window->height(), 300);
    window->SetSize(240, 320);
    // The display server answers in its own time.
    bool resized = false;
    // Polls for about a second at most. Only a Resize carrying exactly 240 by 320 ends the wait,
    // so an event for some other size along the way does not count.
    for (int i = 0; i < 100 && !resized; ++i) {
        for (const InputEvent& e : window->PollEvents())
            if (e.type == Type::Resize && e.x == 240 && e.y == 320) resized = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(resized);
    EXPECT_EQ(window->width(), 240);
    EXPECT_EQ(window->height(), 320);
    // Drawing and reading back the visible window's frame works too.
    DrawList list = SceneLookingAt({0, 1, -6}, {0, 1, 0}, 240, 320);
    // The rectangle covers the whole window, so the centre pixel must be red, whereas the clear
    // colour alone would leave its red at 0.
    list.ui.push_back(Rect({0, 0, 240, 320}, Color::red()));
    auto renderer = GlRenderer::Create({}, &error);
    ASSERT_TRUE(renderer) << error;
    renderer->Render(list);
    Screenshot shot = window->ReadPixels();
    EXPECT_GT(shot.PixelAt(120, 160).r, 0.9f);
    // The swap comes after the read, because a swap may leave the back buffer's contents
    // undefined.
    window->SwapBuffers();
    EXPECT_GE(window->frameTimer().lastSeconds(), 0.0);
}

// Creation must return null and name the refused size in the error. Only the width is set here, so
// the 960 in the message is the default height.
TEST(SdlWindow, RejectsAnEmptySize) {
    TF_REQUIRE_DISPLAY();
    SdlWindowOptions o;
    o.width = 0;
    std::string error;
    EXPECT_EQ(SdlWindow::Create(o, &error), nullptr);
    EXPECT_NE(error.find("0x960"), std::string::npos) << error;
}
