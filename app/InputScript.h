#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/InputSteps.h"
#include "engine/core/Math.h"

namespace Quillfen {

class NodeLocator;

// Timed input replayed into the engine's input queue, as --script gives it: a JSON array of
// steps in time order, each with "t" (game seconds) and one action:
//
//     [{"t": 2.0, "tap": [270, 700]},
//      {"t": 2.5, "tap_node": "Canvas/Popup/BtnClose"},
//      {"t": 3.0, "drag": [[270, 800], [100, 800]], "duration": 0.3},
//      {"t": 4.0, "background": true}, {"t": 6.0, "background": false},
//      {"t": 7.0, "key": "Escape"}, {"t": 8.0, "key": "Left", "hold": 0.3},
//      {"t": 9.0, "pad": "DPadLeft", "hold": 0.3},
//      {"t": 10.0, "drop": ["songs/a.osu", "more songs/"]},
//      {"t": 11.0, "press": [270, 800]}, {"t": 11.1, "move": [200, 800]},
//      {"t": 11.2, "release": [200, 800]}]
//
// A tap goes down in the frame its time comes and up in the next; a drag goes down at its
// first point, moves in a straight line and goes up at the second point `duration` seconds
// later (at least a frame later); a step that starts while a touch is still down lifts it
// first. Screen points are window pixels, origin top left. A key (by Engine::Input's names)
// or a game controller button (A, B, X, Y, Back, Start, LeftShoulder, RightShoulder,
// DPadUp/Down/Left/Right, StickLeft/Right/Up/Down) goes down when its time comes and up
// `hold` seconds later, or in the next frame without a hold; pressing one still held lets it
// go first. A press, move or release moves one finger ("finger", default 0) exactly as a
// recorded run's finger went. Buttons are pressed on a virtual game controller, so they go through the same
// controller support as a real pad, which reads each frame what is held: a button pressed
// again in the very frame it goes up is seen as held throughout, so leave it a frame up. A
// drop lets files and folders fall onto the window, as a file manager drops them.
//
// The same timed input serves any run that plays input back: the steps are kept as read.
class InputScript {
  public:
    using Step = Engine::InputStep;

    // The script in a file, or nothing with the reason (the file and the step at fault).
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);

    // Once a frame, before input is read, with the game clock: feeds what is due. False,
    // with the reason, when a step cannot be done (a node to tap that is missing or hidden).
    bool Play(double time, const NodeLocator& nodes, std::string& error);

    const std::vector<Step>& Steps() const { return m_steps; }
    // Whether any step presses a game controller button (the run then needs controllers).
    bool UsesPad() const;

  private:
    static constexpr int FINGER = 0;

    // The touch a tap or drag holds down.
    struct Touch {
        Engine::Vec2 From, To;
        double Start = 0;
        double Duration = 0;
    };

    bool Begin(const Step& step, double time, const NodeLocator& nodes, std::string& error);
    void Press(Engine::Vec2 from, Engine::Vec2 to, double time, double duration);
    // Moves or lifts the held touch; a tap lifts in the frame after it went down.
    void Follow(double time);
    void Lift();
    // Keys and buttons held down, and when they go up.
    struct Held {
        Step::Action Kind;
        Engine::Key Key;
        Engine::PadButton Button;
        double Start;
        double Until;
    };
    void ReleaseDue(double time);
    void Release(const Held& held);
    bool PressKeyOrButton(const Step& step, double time, std::string& error);

    std::vector<Step> m_steps;
    std::vector<Held> m_held;
    std::size_t m_next = 0;
    std::optional<Touch> m_touch;
};

} // namespace Quillfen
