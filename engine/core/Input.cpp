#include "engine/core/Input.h"

#include <mutex>
#include <vector>

namespace Engine {
namespace {

enum class EventKind : std::uint8_t { Down, Move, Up, KeyDown };
struct InputEvent {
    EventKind kind;
    int id;
    Vec2 position;
    Key key;
};

struct Pointer {
    bool down = false;     // held after this frame's events
    bool pressed = false;  // went down this frame
    bool released = false; // went up this frame
    bool moved = false;
    Vec2 position;
    Vec2 lastPosition;
};

struct InputState {
    std::mutex mutex;
    std::vector<InputEvent> queued;
    std::vector<InputEvent> frameEvents;
    std::array<Pointer, Input::MAX_TOUCHES> pointers{};
    std::array<Touch, Input::MAX_TOUCHES> touches{};
    int touchCount = 0;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysDown{};
    Vec2 mouse;
    InputState() {
        queued.reserve(64);
        frameEvents.reserve(64);
    }
};

InputState& State() {
    static InputState state;
    return state;
}

void Queue(InputEvent e) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.queued.push_back(e);
}

} // namespace

int Input::TouchCount() {
    return State().touchCount;
}

const Touch& Input::GetTouch(int index) {
    auto& s = State();
    static const Touch none{};
    return index >= 0 && index < s.touchCount ? s.touches[index] : none;
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().pointers[0].pressed;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().pointers[0].down;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().pointers[0].released;
}
Vec2 Input::MousePosition() {
    return State().mouse;
}

bool Input::GetKeyDown(Key key) {
    return State().keysDown[static_cast<std::size_t>(key)];
}

Key Input::KeyFromName(std::string_view name) {
    struct NamedKey {
        std::string_view name;
        Key key;
    };
    static constexpr NamedKey KEYS[] = {
        {"Escape", Key::Escape}, {"Space", Key::Space}, {"Return", Key::Return}, {"Left", Key::Left},
        {"Right", Key::Right},   {"Up", Key::Up},       {"Down", Key::Down}};
    for (auto& k : KEYS)
        if (k.name == name)
            return k.key;
    return Key::Unknown;
}

void Input::InjectPointerDown(int id, Vec2 position) {
    Queue({EventKind::Down, id, position, Key::Unknown});
}
void Input::InjectPointerMove(int id, Vec2 position) {
    Queue({EventKind::Move, id, position, Key::Unknown});
}
void Input::InjectPointerUp(int id, Vec2 position) {
    Queue({EventKind::Up, id, position, Key::Unknown});
}
void Input::InjectKeyDown(Key key) {
    Queue({EventKind::KeyDown, 0, {}, key});
}

void Input::BeginFrame() {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.frameEvents.swap(s.queued);
        s.queued.clear();
    }
    s.keysDown.fill(false);
    for (auto& p : s.pointers) {
        p.pressed = p.released = p.moved = false;
        p.lastPosition = p.position;
    }
    for (const InputEvent& e : s.frameEvents) {
        if (e.kind == EventKind::KeyDown) {
            s.keysDown[static_cast<std::size_t>(e.key)] = true;
            continue;
        }
        if (e.id < 0 || e.id >= MAX_TOUCHES)
            continue;
        Pointer& p = s.pointers[e.id];
        p.position = e.position;
        if (e.kind == EventKind::Down) {
            p.down = p.pressed = true;
            p.lastPosition = e.position;
        } else if (e.kind == EventKind::Up) {
            p.down = false;
            p.released = true;
        } else {
            p.moved = true;
        }
        if (e.id == 0)
            s.mouse = e.position;
    }
    s.frameEvents.clear();

    // A pointer that went down and up within one frame still shows as a touch that began
    // this frame, so a quick tap is never lost.
    s.touchCount = 0;
    for (int id = 0; id < MAX_TOUCHES; ++id) {
        Pointer& p = s.pointers[id];
        if (!p.down && !p.pressed && !p.released)
            continue;
        Touch& t = s.touches[s.touchCount++];
        t.FingerId = id;
        t.Position = p.position;
        t.DeltaPosition = p.position - p.lastPosition;
        if (p.pressed)
            t.Phase = TouchPhase::Began;
        else if (p.released)
            t.Phase = TouchPhase::Ended;
        else
            t.Phase = p.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
}

void Input::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.queued.clear();
    s.frameEvents.clear();
    s.pointers = {};
    s.touchCount = 0;
    s.keysDown.fill(false);
    s.mouse = {};
}

} // namespace Engine
