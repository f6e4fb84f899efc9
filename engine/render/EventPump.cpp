/*
 * Empties SDL's queue in arrival order and turns each event into a call on Input, FrameLoop or the
 * window. Mouse and finger positions are first converted to viewport pixels, and fingers are
 * matched to small touch ids that they keep from press to release, across calls. Window events
 * only set the minimised and unfocused flags, which are then combined into one paused state for
 * the frame loop.
 */
#include "engine/render/EventPump.h"

#include <SDL.h>

#include "engine/core/FrameLoop.h"
#include "engine/render/Window.h"

namespace Engine {
namespace {

// The searches for a finger's id start one above this, so a finger never shares the mouse's id.
constexpr int MOUSE_TOUCH_ID = 0;

// Letters and digits are mapped by their distance from the first one, so SDLK_c becomes Key::A +
// 2. This needs Key to list A to Z and Num0 to Num9 in unbroken order.
Key KeyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_F11:
        return Key::F11;
    default:
        return Key::Unknown;
    }
}

} // namespace

void EventPump::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
}

void EventPump::Handle(const SDL_Event& event) {
    // Positions are on the game's screen, the portrait viewport inside the window.
    const Vec2 scale = m_window.PixelsPerPoint();
    const ScreenRect view = m_window.Viewport();
    const Vec2 origin{static_cast<float>(view.X), static_cast<float>(view.Y)};
    // SDL gives the mouse in window points. With a scale of 2 and a viewport starting at pixel
    // 100, x = 300 becomes 600 - 100 = 500; a point left of or above the viewport comes out
    // negative.
    auto mousePosition = [scale, origin](int x, int y) { return Vec2{x * scale.x, y * scale.y} - origin; };
    // Fingers come as fractions of the window, so they are multiplied by its pixel size and not by
    // the point scale.
    auto fingerPosition = [this, origin](const SDL_TouchFingerEvent& f) {
        return Vec2{f.x * m_window.PixelWidth(), f.y * m_window.PixelHeight()} - origin;
    };
    switch (event.type) {
    case SDL_QUIT:
        FrameLoop::RequestQuit();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_minimized = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_unfocused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_unfocused = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Handle reads the scale and viewport anew for each event, so input queued behind a
            // resize is converted after this refresh.
            m_window.RefreshSize();
            break;
        default:
            break;
        }
        // Runs after every window event, even one that changes neither flag, so a state held back
        // during playback is applied at the next window event once input is live.
        UpdateBackground();
        break;
    // SDL also reports touches as a synthetic mouse; those arrive as fingers already.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
            Input::InjectPointerDown(MOUSE_TOUCH_ID, mousePosition(event.button.x, event.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
            Input::InjectPointerUp(MOUSE_TOUCH_ID, mousePosition(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            Input::InjectPointerMove(MOUSE_TOUCH_ID, mousePosition(event.motion.x, event.motion.y));
        break;
    case SDL_FINGERDOWN:
        // With no free id the finger is dropped, and its later moves and release find no id
        // either.
        if (int id = TouchIdOf(event.tfinger.fingerId, true); id >= 0)
            Input::InjectPointerDown(id, fingerPosition(event.tfinger));
        break;
    case SDL_FINGERMOTION:
        if (int id = TouchIdOf(event.tfinger.fingerId, false); id >= 0)
            Input::InjectPointerMove(id, fingerPosition(event.tfinger));
        break;
    case SDL_FINGERUP:
        if (int id = TouchIdOf(event.tfinger.fingerId, false); id >= 0) {
            Input::InjectPointerUp(id, fingerPosition(event.tfinger));
            // The id is freed only after the release is sent; the next new finger may then take
            // it.
            m_fingerDown[id] = false;
        }
        break;
    case SDL_DROPFILE:
        if (event.drop.file) {
            Input::InjectDrop(event.drop.file);
            // SDL hands over ownership of the path, so it is freed here and must not be used after
            // InjectDrop returns.
            SDL_free(event.drop.file);
        }
        break;
    case SDL_KEYDOWN:
        // Skipping repeats also keeps a held F11 from toggling fullscreen over and over.
        if (event.key.repeat)
            break;
        if (event.key.keysym.sym == SDLK_F11)
            m_window.ToggleFullscreen();
        if (Key key = KeyOf(event.key.keysym.sym); key != Key::Unknown)
            Input::InjectKeyDown(key);
        break;
    // SDL also lets every held key go when the window loses the keyboard, so nothing stays
    // held while the game is away.
    case SDL_KEYUP:
        if (Key key = KeyOf(event.key.keysym.sym); key != Key::Unknown)
            Input::InjectKeyUp(key);
        break;
    default:
        break;
    }
}

int EventPump::TouchIdOf(std::int64_t finger, bool take) {
    // The stored finger alone proves nothing, as it stays in the slot after release; the down flag
    // must be set too.
    for (int id = MOUSE_TOUCH_ID + 1; id < Input::MAX_TOUCHES; ++id)
        if (m_fingerDown[id] && m_fingers[id] == finger)
            return id;
    if (!take)
        return -1;
    // Takes the lowest free id: with 1 and 2 held, releasing 1 gives the next finger 1 again.
    for (int id = MOUSE_TOUCH_ID + 1; id < Input::MAX_TOUCHES; ++id)
        if (!m_fingerDown[id]) {
            m_fingerDown[id] = true;
            m_fingers[id] = finger;
            return id;
        }
    return -1;
}

void EventPump::UpdateBackground() {
    // While a recording plays back, its own trips to the background are the ones that count.
    if (!Input::LiveInput())
        return;
    // Either flag is enough, so a window restored without focus stays in the background.
    const bool background = m_minimized || m_unfocused;
    // Compared with the frame loop's own state, so it is told only about changes.
    if (background != FrameLoop::ApplicationPaused())
        FrameLoop::SetApplicationPaused(background);
}

} // namespace Engine
