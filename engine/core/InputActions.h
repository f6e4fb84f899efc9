#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Input.h"

namespace Engine {

// What the keyboard and the game controllers are used for, whatever key or button does it.
enum class InputAction : std::uint8_t { MoveLeft, MoveRight, Up, Down, Next, Previous, Confirm, Back, Count };

// The keys and controller buttons bound to each action, with the player's changes. Each
// action has up to MAX_KEYS keys and MAX_BUTTONS buttons; slot 0 of each is the one the
// player changes in settings, the others are fixed alternatives (arrows beside A/D, the
// stick beside the d-pad). Shift+Tab always goes to the previous control, beside what is
// bound to Previous. Main thread only.
class InputActions {
  public:
    static constexpr std::size_t MAX_KEYS = 2;
    static constexpr std::size_t MAX_BUTTONS = 2;
    static constexpr std::size_t COUNT = static_cast<std::size_t>(InputAction::Count);

    struct Binding {
        std::array<Key, MAX_KEYS> Keys{};
        std::array<PadButton, MAX_BUTTONS> Buttons{PadButton::Count, PadButton::Count};
        bool operator==(const Binding&) const = default;
    };
    using Bindings = std::array<Binding, COUNT>;

    static const Bindings& Defaults();
    static const Bindings& Current();
    static void Set(const Bindings& bindings);
    static void ResetToDefaults() { Set(Defaults()); }
    // Changes the player's key (or button) of an action. A key or button taken by another
    // action's slot 0 is given that action's old one in exchange, so no two actions share
    // the player's key and every action keeps one.
    static void SetKey(InputAction action, Key key);
    static void SetButton(InputAction action, PadButton button);

    // Pressed this frame, held, released this frame: by any of the action's keys or buttons.
    static bool Pressed(InputAction action);
    static bool Held(InputAction action);
    static bool Released(InputAction action);

    // The text kept in the preference store: one "Action=Key,Key|Button,Button" per action,
    // joined by ";". Parse starts from the defaults and takes what it understands of the text:
    // an unknown action or name, a key left empty or a slot-0 key that another action already
    // takes leaves that action's default, so a damaged text never loses the controls.
    static std::string Serialize(const Bindings& bindings);
    static Bindings Parse(std::string_view text);
    static std::string_view ActionName(InputAction action);
};

} // namespace Engine
