/*
 * Merges the connected game controllers into one button mask and one stick position, which each
 * poll hands to Input. Start must succeed before polling does anything; a poll then refreshes SDL,
 * drops unplugged pads, looks for new ones and combines what is left. A virtual controller can be
 * attached as a joystick device, and the same scan and poll pick it up like a real pad. One static
 * state object holds the slots and the virtual device, and stopping resets it.
 */
#include "engine/platform/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace Engine {
namespace {

struct Pad {
    SDL_GameController* Controller = nullptr;
    SDL_JoystickID Id = -1;
};

// The virtual device is held twice: here as a joystick, to set its inputs, and in a slot of Pads
// once Scan has opened it as a controller.
struct PadState {
    bool Started = false;
    std::array<Pad, Gamepads::MAX_CONTROLLERS> Pads{};
    int ScannedJoysticks = -1;
    SDL_Joystick* Virtual = nullptr;
    int VirtualIndex = -1;
};

PadState& State() {
    static PadState state;
    return state;
}

// PadButton order up to the stick's directions, which are read from the axes.
constexpr SDL_GameControllerButton SDL_BUTTONS[] = {SDL_CONTROLLER_BUTTON_A,
                                                    SDL_CONTROLLER_BUTTON_B,
                                                    SDL_CONTROLLER_BUTTON_X,
                                                    SDL_CONTROLLER_BUTTON_Y,
                                                    SDL_CONTROLLER_BUTTON_BACK,
                                                    SDL_CONTROLLER_BUTTON_START,
                                                    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                    SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                    SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
// Mask bits and SetVirtualButton both index this table by PadButton, so the stick directions must
// start right where the table ends, at 12.
static_assert(std::size(SDL_BUTTONS) == static_cast<std::size_t>(PadButton::StickLeft));

// SDL's range is lopsided: -32768 / 32767 falls just below -1, hence the clamp. Values outside the
// dead zone are not rescaled, so the result jumps from 0 to the zone's edge.
float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    const float value = static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f;
    if (value > -Gamepads::DEAD_ZONE && value < Gamepads::DEAD_ZONE)
        return 0;
    return std::clamp(value, -1.0f, 1.0f);
}

bool IsOpen(SDL_JoystickID id) {
    for (const Pad& pad : State().Pads)
        if (pad.Controller && pad.Id == id)
            return true;
    return false;
}

void Close(Pad& pad) {
    if (pad.Controller)
        SDL_GameControllerClose(pad.Controller);
    pad = Pad{};
}

// Opens the controllers plugged in since the last look; the list is walked again only when
// the number of joysticks changes.
void Scan() {
    PadState& s = State();
    const int count = SDL_NumJoysticks();
    if (count == s.ScannedJoysticks)
        return;
    s.ScannedJoysticks = count;
    for (int i = 0; i < count; ++i) {
        // Device indices shift as joysticks come and go, so an open pad is recognised by its
        // instance id instead.
        if (!SDL_IsGameController(i) || IsOpen(SDL_JoystickGetDeviceInstanceID(i)))
            continue;
        // Takes the first free slot. With no slot free the device stays unopened until a later
        // walk; a failed open leaves the slot free.
        for (Pad& pad : s.Pads)
            if (!pad.Controller) {
                pad.Controller = SDL_GameControllerOpen(i);
                pad.Id = pad.Controller ? SDL_JoystickGetDeviceInstanceID(i) : -1;
                break;
            }
    }
}

} // namespace

bool Gamepads::Start(std::string& error) {
    PadState& s = State();
    if (s.Started)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no game controller support: ") + SDL_GetError();
        return false;
    }
    // The state is polled; events nobody drains would only pile up in a headless run.
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    s.Started = true;
    // No real count equals -1, so the next Scan walks the list.
    s.ScannedJoysticks = -1;
    return true;
}

void Gamepads::Stop() {
    PadState& s = State();
    if (!s.Started)
        return;
    for (Pad& pad : s.Pads)
        Close(pad);
    if (s.Virtual) {
        SDL_JoystickClose(s.Virtual);
        SDL_JoystickDetachVirtual(s.VirtualIndex);
    }
    s = PadState{};
    // Polling does nothing once stopped, so the neutral state has to be sent here; otherwise the
    // last buttons reported would stay the final word.
    Input::SetPadState(0, {});
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::Started() {
    return State().Started;
}

void Gamepads::Poll() {
    PadState& s = State();
    if (!s.Started)
        return;
    // Brings SDL's controller state up to date before the reads below, which would otherwise see
    // old values.
    SDL_GameControllerUpdate();
    for (Pad& pad : s.Pads)
        if (pad.Controller && !SDL_GameControllerGetAttached(pad.Controller)) {
            Close(pad);
            // Forces a new walk even if the count is unchanged, as when one pad is swapped for
            // another between polls. It also offers the freed slot to a pad that found none
            // before.
            s.ScannedJoysticks = -1;
        }
    Scan();
    std::uint32_t buttons = 0;
    Vec2 stick;
    for (const Pad& pad : s.Pads) {
        if (!pad.Controller)
            continue;
        // Buttons are combined across pads: entry 10, d-pad left, sets bit 1024 if any open pad
        // holds it.
        for (std::size_t b = 0; b < std::size(SDL_BUTTONS); ++b)
            if (SDL_GameControllerGetButton(pad.Controller, SDL_BUTTONS[b]))
                buttons |= 1u << b;
        // Squared lengths are enough to compare: (0.7, 0.7) gives 0.98 and beats (0.9, 0) with
        // 0.81. On a tie the earlier slot keeps the stick.
        const Vec2 lean{Axis(pad.Controller, SDL_CONTROLLER_AXIS_LEFTX),
                        Axis(pad.Controller, SDL_CONTROLLER_AXIS_LEFTY)};
        // The pad leaning furthest steers.
        if (lean.x * lean.x + lean.y * lean.y > stick.x * stick.x + stick.y * stick.y)
            stick = lean;
    }
    Input::SetPadState(buttons, stick);
}

int Gamepads::ConnectedCount() {
    int count = 0;
    for (const Pad& pad : State().Pads)
        count += pad.Controller ? 1 : 0;
    return count;
}

bool Gamepads::AttachVirtual(std::string& error) {
    if (!Start(error))
        return false;
    PadState& s = State();
    if (s.Virtual)
        return true;
    // The device gets as many axes and buttons as SDL's controller enums have, so those enum
    // values serve directly as its indices in SetVirtualButton. It has no hats; the d-pad goes
    // through buttons.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (!joystick) {
        // The SDL error is copied before the detach below, which could replace it.
        error = std::string("cannot attach a virtual game controller: ") + SDL_GetError();
        if (index >= 0)
            SDL_JoystickDetachVirtual(index);
        return false;
    }
    s.Virtual = joystick;
    s.VirtualIndex = index;
    // Makes the next Poll walk the list and open the new device as a controller.
    s.ScannedJoysticks = -1;
    return true;
}

void Gamepads::SetVirtualButton(PadButton button, bool down) {
    SDL_Joystick* joystick = State().Virtual;
    if (!joystick || button >= PadButton::Count)
        return;
    const auto index = static_cast<std::size_t>(button);
    if (index < std::size(SDL_BUTTONS)) {
        SDL_JoystickSetVirtualButton(joystick, SDL_BUTTONS[index], down ? 1 : 0);
        return;
    }
    const bool horizontal = button == PadButton::StickLeft || button == PadButton::StickRight;
    const bool negative = button == PadButton::StickLeft || button == PadButton::StickUp;
    // SDL's vertical axis grows downwards, so up is negative: pressing StickUp writes -32767,
    // which Axis reads as -1. Opposite directions share one axis, so the latest call decides its
    // value, and a release centres it. The change shows after the next Poll updates SDL.
    const Sint16 value = down ? (negative ? -32767 : 32767) : 0;
    SDL_JoystickSetVirtualAxis(joystick, horizontal ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY,
                               value);
}

} // namespace Engine
