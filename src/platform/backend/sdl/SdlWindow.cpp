/*
 * Opens an SDL window with an OpenGL context, or a hidden one that draws into a framebuffer
 * object, and turns SDL events into the engine's input events. Creation runs in a fixed order:
 * video subsystem, context attributes, window, context, then the framebuffer or the measured
 * sizes. After that a frame polls events, draws and swaps, and the swap also feeds the frame
 * timer. The sizes kept in the shared state link the parts: events are scaled by them, the
 * offscreen target is made from them, and screenshots read that many pixels.
 */
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/backend/gl/GlApi.h"
#include "platform/backend/gl/GlTarget.h"
#include "platform/core/Log.h"
#include <SDL.h>
#include <algorithm>

namespace platform {

namespace {

// Letters, digits and function keys are mapped by their distance from the first of their range, so
// KeyCode must number each range without gaps, as SDL does: SDLK_c is SDLK_a + 2 and becomes
// KeyCode::A + 2. Keys without a mapping give None, which Translate drops.
KeyCode KeyFromSdl(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    default:
        return KeyCode::None;
    }
}

// SDL counts left, middle, right as 1, 2, 3; the engine's order is left 0, right 1, middle 2.
// Other buttons give -1, and Translate drops them.
int ButtonFromSdl(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool offscreen = false;
    int width = 0, height = 0;             // framebuffer pixels
    int windowWidth = 0, windowHeight = 0; // window coordinates of mouse events
    GlTarget target;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    FrameTimer timer;

    // Also runs when Create gives up halfway, hence the null checks. The framebuffer's GL objects
    // can be deleted only while their context is current, and the context has to go before its
    // window.
    ~Impl() {
        if (context) {
            SDL_GL_MakeCurrent(window, context);
            DestroyFramebuffer();
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        // The video subsystem stays up until the process ends: closing the display unloads the GL driver,
        // after which leak checkers can no longer tell its allocations from ours.
    }

    void DestroyFramebuffer() { target.Destroy(); }

    bool CreateFramebuffer(std::string& why) {
        if (target.Create(width, height)) return true;
        why = "the offscreen framebuffer of " + std::to_string(width) + "x" + std::to_string(height) +
              " is not supported";
        return false;
    }

    void RefreshSizes() {
        // The hidden window's own size has nothing to do with the picture; offscreen sizes are set
        // by Create and SetSize and must not be overwritten here.
        if (offscreen) return;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window, &width, &height);
    }

    // Window coordinates (origin top left) to framebuffer pixels (origin bottom left).
    void ToPixels(float wx, float wy, float& x, float& y) const {
        // On a high-density display the framebuffer has more pixels than the window has
        // coordinates: 1600 pixels over 800 coordinates give a scale of 2. A window without a size
        // falls back to 1 rather than dividing by zero.
        float sx = windowWidth > 0 ? static_cast<float>(width) / static_cast<float>(windowWidth) : 1.0f;
        float sy = windowHeight > 0 ? static_cast<float>(height) / static_cast<float>(windowHeight) : 1.0f;
        x = wx * sx;
        // Flips the vertical axis: with 1200 pixels over 600 coordinates, wy = 0 gives 1199, the
        // top row, and wy = 100 gives 1199 - 200 = 999.
        y = static_cast<float>(height - 1) - wy * sy;
    }

    // Appends at most one input event for each SDL event, and nothing for those the engine has no
    // use for.
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        InputEvent ev;
        switch (e.type) {
        case SDL_QUIT:
            out.push_back({InputEvent::Type::Quit});
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.push_back({InputEvent::Type::FocusLost});
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.push_back({InputEvent::Type::FocusGained});
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (offscreen) break;
                // Measured before the event goes out, so it carries framebuffer pixels and later
                // pointer events of the same poll are scaled by the new size.
                RefreshSizes();
                ev.type = InputEvent::Type::Resize;
                ev.x = static_cast<float>(width);
                ev.y = static_cast<float>(height);
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                out.push_back({InputEvent::Type::Quit});
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Presses the system made up from touches arrive as finger events too.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int button = ButtonFromSdl(e.button.button);
            if (button < 0) break;
            ev.type =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            ev.button = button;
            ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), ev.x, ev.y);
            out.push_back(ev);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            ev.type = InputEvent::Type::PointerMove;
            ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), ev.x, ev.y);
            out.push_back(ev);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // A touchpad scrolls by fractions of a notch; a wheel by whole ones.
#if SDL_VERSION_ATLEAST(2, 0, 18)
            float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
#else
            float dx = static_cast<float>(e.wheel.x), dy = static_cast<float>(e.wheel.y);
#endif
            // A flipped wheel reports its amounts with the opposite sign ("natural" scrolling);
            // negating them gives one direction for both settings.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
            if (dx == 0.0f && dy == 0.0f) break;
            ev.type = InputEvent::Type::Wheel;
            ev.x = dx;
            ev.y = dy;
            out.push_back(ev);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // The first finger down is the pointer until it lifts; other fingers are ignored.
            if (e.type == SDL_FINGERDOWN) {
                if (fingerDown) break;
                fingerDown = true;
                finger = e.tfinger.fingerId;
                ev.type = InputEvent::Type::PointerDown;
            } else {
                // Motion and lifting count only for the finger that went down first. Once it
                // lifts, a second finger still resting on the screen stays ignored, and the next
                // new touch becomes the pointer.
                if (!fingerDown || e.tfinger.fingerId != finger) break;
                ev.type =
                    e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove;
                if (e.type == SDL_FINGERUP) fingerDown = false;
            }
            // Finger positions come as fractions of the window, with y growing downwards. In a
            // framebuffer 801 pixels wide, 0.5 becomes 400; a touch at the top edge (0) becomes y
            // = height - 1.
            float fx = std::clamp(e.tfinger.x, 0.0f, 1.0f), fy = std::clamp(e.tfinger.y, 0.0f, 1.0f);
            ev.x = fx * static_cast<float>(width - 1);
            ev.y = (1.0f - fy) * static_cast<float>(height - 1);
            out.push_back(ev);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated key-down events; dropping them leaves one KeyDown per
            // press.
            if (e.key.repeat) break;
            KeyCode k = KeyFromSdl(e.key.keysym.sym);
            if (k == KeyCode::None) break;
            ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            ev.key = k;
            out.push_back(ev);
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            out.push_back({InputEvent::Type::FocusLost});
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.push_back({InputEvent::Type::FocusGained});
            break;
        default:
            break;
        }
    }
};

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {
}
// Defaulted here because deleting impl_ needs the complete Impl type.
SdlWindow::~SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::Create(const SdlWindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SdlWindow> {
        std::string message = "cannot open the game window: " + why;
        Log::Error(message);
        if (error) *error = message;
        return nullptr;
    };
    if (options.width <= 0 || options.height <= 0)
        return fail("size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                    " is not positive");
    // Touches are read as fingers; the mouse must not pretend to be one.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string(SDL_GetError()) + " (no display? set DISPLAY or run under xvfb-run)");
    // From here on `w` owns whatever gets created, so each failing return below releases it
    // through Impl's destructor.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    Impl& m = *w->impl_;
    m.offscreen = options.offscreen;

    // These attributes are global to SDL and read when the window and context are made, so
    // leftovers are cleared and new values set before either exists.
    SDL_GL_ResetAttributes();
#ifdef TF_GLES
    // OpenGL ES 3.0: the page's WebGL2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) {
        flags |= SDL_WINDOW_HIDDEN;
    } else if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // An offscreen window is never shown, so a tiny one will do.
    int ww = options.offscreen ? 64 : options.width, wh = options.offscreen ? 64 : options.height;
    int wx = SDL_WINDOWPOS_CENTERED, wy = SDL_WINDOWPOS_CENTERED;
    SDL_Rect display{};
    // When the display's bounds can't be read, the window opens at the requested size instead of
    // fullscreen.
    bool fullscreen = options.fullscreen && !options.offscreen && SDL_GetDisplayBounds(0, &display) == 0;
    if (fullscreen) {
        // Made borderless over the whole display first: a display without a window manager never resizes
        // a window that asks to be fullscreen, and the game would draw the display's size into it.
        flags |= SDL_WINDOW_BORDERLESS;
        wx = display.x, wy = display.y, ww = display.w, wh = display.h;
    }
    m.window = SDL_CreateWindow(options.title.c_str(), wx, wy, ww, wh, flags);
    if (!m.window) return fail(SDL_GetError());
    if (fullscreen) SDL_SetWindowFullscreen(m.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    m.context = SDL_GL_CreateContext(m.window);
#ifdef TF_GLES
    if (!m.context) return fail(std::string("no WebGL2 (OpenGL ES 3.0) context: ") + SDL_GetError());
#else
    if (!m.context) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    // The version is ten times the major number plus the minor one: 46 means 4.6, hence the
    // division and remainder in the message. The query needs a current context, which creating one
    // has just provided.
    if (epoxy_gl_version() < 33)
        return fail("OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) +
                    "." + std::to_string(epoxy_gl_version() % 10));
#endif
    // The swap interval belongs to the current context, so it can't be set any earlier.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // Translate reads key presses, not text events, so text input is switched off.
    SDL_StopTextInput();

    if (options.offscreen) {
        // Window and framebuffer sizes are equal offscreen, which makes the scale in ToPixels 1.
        // They must be set first, as CreateFramebuffer reads them.
        m.width = m.windowWidth = options.width;
        m.height = m.windowHeight = options.height;
        std::string why;
        if (!m.CreateFramebuffer(why)) return fail(why);
    } else {
        m.RefreshSizes();
    }
    w->MakeCurrent();
    return w;
}

std::vector<InputEvent> SdlWindow::PollEvents() {
    std::vector<InputEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        impl_->Translate(e, out);
    return out;
}

// Drawing goes to the offscreen target; an fbo of 0 is the window's own framebuffer.
void SdlWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->target.fbo);
}

void SdlWindow::SwapBuffers() {
    // Offscreen there is nothing to present, so the queued GL commands are just sent on their way.
    // The tick comes after the swap, so time spent waiting for vsync counts towards the frame.
    if (impl_->offscreen)
        glFlush();
    else
        SDL_GL_SwapWindow(impl_->window);
    impl_->timer.Tick();
}

// Needs the context to be current, and for a visible window it belongs before SwapBuffers, since
// the back buffer's contents are undefined after a swap. It leaves the window's target framebuffer
// bound.
Screenshot SdlWindow::ReadPixels() const {
    Screenshot shot;
    shot.width = impl_->width;
    shot.height = impl_->height;
    size_t rowBytes = static_cast<size_t>(shot.width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(shot.height));
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->target.fbo);
    // GL_BACK exists only for the window's own framebuffer; naming it while a framebuffer object
    // is bound is a GL error.
    if (!impl_->target.fbo) glReadBuffer(GL_BACK);
    // Keeps rows free of padding whatever was set before: with an alignment of 8, a row of 3
    // pixels would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shot.width, shot.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    shot.rgba.resize(bottomUp.size());
    // GL returns the bottom row first and Screenshot wants the top one first: with 3 rows, row 0
    // is copied from row 2.
    for (int row = 0; row < shot.height; ++row)
        std::copy_n(
            bottomUp.begin() + static_cast<ptrdiff_t>(rowBytes * static_cast<size_t>(shot.height - 1 - row)),
            rowBytes, shot.rgba.begin() + static_cast<ptrdiff_t>(rowBytes * static_cast<size_t>(row)));
    // Blending leaves partial alpha behind; a screenshot is what the screen shows, fully opaque.
    for (size_t i = 3; i < shot.rgba.size(); i += 4)
        shot.rgba[i] = 255;
    return shot;
}

bool SdlWindow::SavePng(const std::string& path, std::string* error) const {
    return ReadPixels().SavePng(path, error);
}

// In framebuffer pixels, like the pointer positions, which can differ from the window's size on
// high-density displays.
int SdlWindow::width() const {
    return impl_->width;
}
int SdlWindow::height() const {
    return impl_->height;
}
const FrameTimer& SdlWindow::frameTimer() const {
    return impl_->timer;
}

void SdlWindow::SetCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}
bool SdlWindow::cursorVisible() const {
    // SDL_QUERY reports the current state without changing it.
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void SdlWindow::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("window size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not positive");
        return;
    }
    if (impl_->offscreen) {
        // Stored before the framebuffer is made again, because CreateFramebuffer takes its size
        // from these fields. No Resize event is sent on this path.
        impl_->width = impl_->windowWidth = width;
        impl_->height = impl_->windowHeight = height;
        std::string why;
        if (!impl_->CreateFramebuffer(why)) Log::Error(why);
        return;
    }
    SDL_SetWindowSize(impl_->window, width, height);
    // Reads back what the window system gave, which may differ from what was asked for.
    impl_->RefreshSizes();
}

} // namespace platform
