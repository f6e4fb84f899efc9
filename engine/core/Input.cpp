/*
 * Turns input arriving at any moment into a state that holds still for a whole frame. Inject
 * calls, SetPadState and Replay only store what they get, under the mutex; BeginFrame takes it
 * over once per frame and works out what is held, what changed and which touches exist. The
 * getters read that result without locking, so they belong on the thread that calls BeginFrame. An
 * observer hears the input as BeginFrame takes it in, and Replay feeds such records back even
 * while live input is off.
 */
#include "engine/core/Input.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Engine {
namespace {

enum class EventKind : std::uint8_t { Down, Move, Up, KeyDown, KeyUp };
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
    // Where the pointer was when the frame began, or where it went down if that was this frame;
    // the touch delta is measured from here.
    Vec2 lastPosition;
};

// The mutex guards what other threads may write: queued, queuedDrops, padSet, stickSet and live.
// The per-frame fields are read without it.
struct InputState {
    std::mutex mutex;
    std::vector<InputEvent> queued;
    std::vector<InputEvent> frameEvents;
    std::vector<std::string> queuedDrops;
    std::vector<std::string> frameDrops;
    std::array<Pointer, Input::MAX_TOUCHES> pointers{};
    std::array<Touch, Input::MAX_TOUCHES> touches{};
    int touchCount = 0;
    static constexpr std::size_t KEYS = static_cast<std::size_t>(Key::Count);
    std::array<bool, KEYS> keysDown{};
    std::array<bool, KEYS> keysHeld{};
    std::array<bool, KEYS> keysUp{};
    // Released in the frame they were pressed: they let go the frame after.
    std::array<bool, KEYS> keysReleaseNext{};
    Key firstKeyDown = Key::Unknown;
    // The poller's state, and what BeginFrame made of it.
    std::uint32_t padSet = 0;
    Vec2 stickSet;
    std::uint32_t padHeld = 0;
    std::uint32_t padPrevious = 0;
    Vec2 stick;
    Vec2 mouse;
    // While false, injected pointer and key events and SetPadState are ignored; replayed records
    // and dropped paths still get in.
    bool live = true;
    Input::Observer observer;
    InputState() {
        queued.reserve(64);
        frameEvents.reserve(64);
    }
};

InputState& State() {
    static InputState state;
    return state;
}

// The stick's directions join the buttons; each lets go only once the stick is back past the
// release threshold.
void BeginPadFrame(InputState& s, std::uint32_t buttons) {
    // Saved before the new state is built, as both the release test below and the up and down
    // getters compare against it.
    s.padPrevious = s.padHeld;
    struct Direction {
        PadButton button;
        float lean;
    };
    // Each lean is positive towards its own direction, with y growing downwards: a stick at (-0.8,
    // 0) leans 0.8 to StickLeft and -0.8 to StickRight.
    const Direction directions[] = {{PadButton::StickLeft, -s.stick.x},
                                    {PadButton::StickRight, s.stick.x},
                                    {PadButton::StickUp, -s.stick.y},
                                    {PadButton::StickDown, s.stick.y}};
    for (const Direction& d : directions) {
        const std::uint32_t bit = 1u << static_cast<unsigned>(d.button);
        const bool wasHeld = s.padPrevious & bit;
        // Between the two thresholds a direction keeps its previous state, so a stick resting near
        // one of them does not flicker. The else branch also clears direction bits the caller
        // passed in, leaving the stick position as their only source.
        if (d.lean >= Input::STICK_PRESS || (wasHeld && d.lean >= Input::STICK_RELEASE))
            buttons |= bit;
        else
            buttons &= ~bit;
    }
    s.padHeld = buttons;
}

void Queue(InputEvent e, bool replayed = false) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Checked under the same lock SetLiveInput takes, so no live event can slip in after that has
    // cleared the queue.
    if (s.live || replayed)
        s.queued.push_back(e);
}

// BeginFrame calls this after letting go of the mutex, so an observer may call Input functions
// that lock. It runs before the id and key range checks, so events those checks discard are
// reported too.
void Observe(InputState& s, const InputEvent& e) {
    if (!s.observer)
        return;
    InputRecord record;
    switch (e.kind) {
    case EventKind::Down:
        record.What = InputRecord::Kind::PointerDown;
        break;
    case EventKind::Move:
        record.What = InputRecord::Kind::PointerMove;
        break;
    case EventKind::Up:
        record.What = InputRecord::Kind::PointerUp;
        break;
    case EventKind::KeyDown:
        record.What = InputRecord::Kind::KeyDown;
        break;
    case EventKind::KeyUp:
        record.What = InputRecord::Kind::KeyUp;
        break;
    }
    record.Id = e.id;
    record.Position = e.position;
    record.KeyCode = e.key;
    s.observer(record);
}

} // namespace

int Input::TouchCount() {
    return State().touchCount;
}

// The reference points into per-frame storage that the next BeginFrame rewrites, so copy the touch
// to keep it longer. An index out of range gives an empty touch.
const Touch& Input::GetTouch(int index) {
    auto& s = State();
    static const Touch none{};
    return index >= 0 && index < s.touchCount ? s.touches[index] : none;
}

// The mouse is pointer 0, so a first finger also reads as the left button; other buttons are never
// down.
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
    return key < Key::Count && State().keysDown[static_cast<std::size_t>(key)];
}
bool Input::GetKey(Key key) {
    return key < Key::Count && State().keysHeld[static_cast<std::size_t>(key)];
}
bool Input::GetKeyUp(Key key) {
    return key < Key::Count && State().keysUp[static_cast<std::size_t>(key)];
}
Key Input::FirstKeyDown() {
    return State().firstKeyDown;
}

namespace {

struct NamedKey {
    std::string_view name;
    Key key;
};
constexpr NamedKey NAMED_KEYS[] = {{"Escape", Key::Escape},
                                   {"Space", Key::Space},
                                   {"Return", Key::Return},
                                   {"Left", Key::Left},
                                   {"Right", Key::Right},
                                   {"Up", Key::Up},
                                   {"Down", Key::Down},
                                   {"Tab", Key::Tab},
                                   {"Backspace", Key::Backspace},
                                   {"LeftShift", Key::LeftShift},
                                   {"RightShift", Key::RightShift},
                                   {"F11", Key::F11}};
constexpr std::string_view LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view DIGITS = "0123456789";

// Indexed by PadButton, so the order must follow the enum. The assert below checks only the number
// of names.
constexpr std::string_view PAD_NAMES[] = {
    "A",      "B",        "X",        "Y",         "Back",      "Start",      "LeftShoulder", "RightShoulder",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight", "StickLeft", "StickRight", "StickUp",      "StickDown"};
static_assert(std::size(PAD_NAMES) == static_cast<std::size_t>(PadButton::Count));

std::uint32_t Bit(PadButton button) {
    return 1u << static_cast<unsigned>(button);
}

} // namespace

Key Input::KeyFromName(std::string_view name) {
    for (auto& k : NAMED_KEYS)
        if (k.name == name)
            return k.key;
    // Relies on the letter keys, and the digit keys, being consecutive in Key: "C" is at position
    // 2, giving Key::A + 2. Lower-case letters are not found and give Unknown.
    if (name.size() == 1) {
        if (auto i = LETTERS.find(name[0]); i != std::string_view::npos)
            return static_cast<Key>(static_cast<int>(Key::A) + static_cast<int>(i));
        if (auto i = DIGITS.find(name[0]); i != std::string_view::npos)
            return static_cast<Key>(static_cast<int>(Key::Num0) + static_cast<int>(i));
    }
    return Key::Unknown;
}

std::string_view Input::KeyName(Key key) {
    for (auto& k : NAMED_KEYS)
        if (k.key == key)
            return k.name;
    if (key >= Key::A && key <= Key::Z)
        return LETTERS.substr(static_cast<std::size_t>(key) - static_cast<std::size_t>(Key::A), 1);
    if (key >= Key::Num0 && key <= Key::Num9)
        return DIGITS.substr(static_cast<std::size_t>(key) - static_cast<std::size_t>(Key::Num0), 1);
    return {};
}

bool Input::GetPadButtonDown(PadButton button) {
    auto& s = State();
    // Down means held now but not in the previous frame. With held 0110 and previous 0011, 0100
    // went down and 0001 went up.
    return button < PadButton::Count && (s.padHeld & ~s.padPrevious & Bit(button));
}
bool Input::GetPadButton(PadButton button) {
    return button < PadButton::Count && (State().padHeld & Bit(button));
}
bool Input::GetPadButtonUp(PadButton button) {
    auto& s = State();
    return button < PadButton::Count && (~s.padHeld & s.padPrevious & Bit(button));
}
PadButton Input::FirstPadButtonDown() {
    // When several buttons go down in one frame, the one earliest in the enum wins; Count means
    // none did.
    for (std::size_t i = 0; i < static_cast<std::size_t>(PadButton::Count); ++i)
        if (GetPadButtonDown(static_cast<PadButton>(i)))
            return static_cast<PadButton>(i);
    return PadButton::Count;
}
Vec2 Input::PadStick() {
    return State().stick;
}
PadButton Input::PadButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(PAD_NAMES); ++i)
        if (PAD_NAMES[i] == name)
            return static_cast<PadButton>(i);
    return PadButton::Count;
}
std::string_view Input::PadButtonName(PadButton button) {
    return button < PadButton::Count ? PAD_NAMES[static_cast<std::size_t>(button)] : std::string_view{};
}

// Keeps only the latest state, not a queue: a button pressed and let go between two BeginFrame
// calls is not seen.
void Input::SetPadState(std::uint32_t buttons, Vec2 stick) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.live)
        return;
    s.padSet = buttons;
    s.stickSet = stick;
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
void Input::InjectKeyUp(Key key) {
    Queue({EventKind::KeyUp, 0, {}, key});
}

void Input::SetObserver(Observer observer) {
    State().observer = std::move(observer);
}

void Input::SetLiveInput(bool accepted) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.live = accepted;
    // Drops what came in before the switch, so the next frame does not start with leftover live
    // events.
    if (!accepted)
        s.queued.clear();
}

bool Input::LiveInput() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.live;
}

void Input::Replay(const InputRecord& record) {
    using K = InputRecord::Kind;
    if (record.What == K::Pad) {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        const auto held = [&](PadButton b) { return (record.Buttons & Bit(b)) != 0; };
        s.padSet = record.Buttons;
        // A pad record holds no stick position, so one is rebuilt from the direction bits:
        // StickRight with StickUp gives (1, -1), and opposite directions cancel to 0. Without it
        // BeginPadFrame would work from an old stick position and overwrite the recorded direction
        // bits.
        s.stickSet = {(held(PadButton::StickRight) ? 1.0f : 0.0f) -
                          (held(PadButton::StickLeft) ? 1.0f : 0.0f),
                      (held(PadButton::StickDown) ? 1.0f : 0.0f) - (held(PadButton::StickUp) ? 1.0f : 0.0f)};
        return;
    }
    // The pad kind has been dealt with above, so whatever is left at the end of the chain is a key
    // going up.
    const EventKind kind = record.What == K::PointerDown   ? EventKind::Down
                           : record.What == K::PointerMove ? EventKind::Move
                           : record.What == K::PointerUp   ? EventKind::Up
                           : record.What == K::KeyDown     ? EventKind::KeyDown
                                                           : EventKind::KeyUp;
    Queue({kind, record.Id, record.Position, record.KeyCode}, true);
}

// Lets go of everything silently: no key, button or pointer reports an up for it. Events still
// queued, the mouse position, the observer and the live setting are left alone.
void Input::ReleaseAll() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.pointers = {};
    s.touchCount = 0;
    s.keysDown.fill(false);
    s.keysHeld.fill(false);
    s.keysUp.fill(false);
    s.keysReleaseNext.fill(false);
    s.firstKeyDown = Key::Unknown;
    s.padSet = s.padHeld = s.padPrevious = 0;
    s.stickSet = s.stick = {};
}

void Input::InjectDrop(std::string path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.queuedDrops.push_back(std::move(path));
}

// Holds the paths taken in by the latest BeginFrame; the next one replaces them, so the reference
// should not be kept across frames.
const std::vector<std::string>& Input::DroppedPaths() {
    return State().frameDrops;
}

void Input::BeginFrame() {
    auto& s = State();
    std::uint32_t padButtons = 0;
    {
        std::lock_guard lock(s.mutex);
        // Swapping keeps the lock short and reuses both buffers. Last frame's events are already
        // cleared, while the old drops move into queuedDrops and are cleared there.
        s.frameEvents.swap(s.queued);
        s.queued.clear();
        s.frameDrops.swap(s.queuedDrops);
        s.queuedDrops.clear();
        padButtons = s.padSet;
        s.stick = s.stickSet;
    }
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.firstKeyDown = Key::Unknown;
    // Finishes the releases put off last frame, before new events are read, so a key pressed again
    // this frame ends up held.
    for (std::size_t k = 0; k < s.KEYS; ++k)
        if (std::exchange(s.keysReleaseNext[k], false)) {
            s.keysHeld[k] = false;
            s.keysUp[k] = true;
        }
    BeginPadFrame(s, padButtons);
    // Recorded only on a change, and after the stick has been turned into buttons, so the record
    // carries the directions as well.
    if (s.observer && s.padHeld != s.padPrevious) {
        InputRecord pad;
        pad.What = InputRecord::Kind::Pad;
        pad.Buttons = s.padHeld;
        s.observer(pad);
    }
    for (auto& p : s.pointers) {
        // Edges last one frame, whereas down carries over until an Up arrives.
        p.pressed = p.released = p.moved = false;
        p.lastPosition = p.position;
    }
    for (const InputEvent& e : s.frameEvents) {
        Observe(s, e);
        if (e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp) {
            if (e.key == Key::Unknown || e.key >= Key::Count)
                continue;
            const auto k = static_cast<std::size_t>(e.key);
            if (e.kind == EventKind::KeyDown) {
                // Keeps the first key of the frame; later presses do not replace it.
                if (!s.keysDown[k] && s.firstKeyDown == Key::Unknown)
                    s.firstKeyDown = e.key;
                s.keysDown[k] = s.keysHeld[k] = true;
                // For down, up, down within one frame, the last press cancels the pending release
                // and the key stays held.
                s.keysReleaseNext[k] = false;
            } else if (s.keysDown[k]) {
                // The key went down in this same frame, so letting go now would hide the press
                // from GetKey. Down then up in frame 1 reads as down and held there, and as up in
                // frame 2.
                s.keysReleaseNext[k] = true;
            } else if (s.keysHeld[k]) {
                s.keysHeld[k] = false;
                s.keysUp[k] = true;
            }
            continue;
        }
        // Ids index the pointer array directly, so events outside it are skipped.
        if (e.id < 0 || e.id >= MAX_TOUCHES)
            continue;
        Pointer& p = s.pointers[e.id];
        p.position = e.position;
        if (e.kind == EventKind::Down) {
            p.down = p.pressed = true;
            // Without this, a finger landing far from where the last one lifted would show a jump:
            // lifted at (10, 10) and down at (200, 50) must give a delta of zero, not (190, 40).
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
    // Packs the active pointers without gaps in id order: with ids 0 and 2 active, touches 0 and 1
    // carry FingerId 0 and 2, so an index is not a finger id.
    for (int id = 0; id < MAX_TOUCHES; ++id) {
        Pointer& p = s.pointers[id];
        if (!p.down && !p.pressed && !p.released)
            continue;
        Touch& t = s.touches[s.touchCount++];
        t.FingerId = id;
        t.Position = p.position;
        t.DeltaPosition = p.position - p.lastPosition;
        // Began wins when both edges fall in one frame. Such a tap is gone from the list in the
        // next frame, so it shows no Ended phase, though GetMouseButtonUp reports its release for
        // pointer 0.
        if (p.pressed)
            t.Phase = TouchPhase::Began;
        else if (p.released)
            t.Phase = TouchPhase::Ended;
        else
            t.Phase = p.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
}

// Goes further than ReleaseAll: it also discards queued events and drops, puts the mouse back at
// the origin, accepts live input again and removes the observer.
void Input::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.queued.clear();
    s.frameEvents.clear();
    s.queuedDrops.clear();
    s.frameDrops.clear();
    s.pointers = {};
    s.touchCount = 0;
    s.keysDown.fill(false);
    s.keysHeld.fill(false);
    s.keysUp.fill(false);
    s.keysReleaseNext.fill(false);
    s.firstKeyDown = Key::Unknown;
    s.padSet = s.padHeld = s.padPrevious = 0;
    s.stickSet = s.stick = {};
    s.mouse = {};
    s.live = true;
    s.observer = {};
}

} // namespace Engine
