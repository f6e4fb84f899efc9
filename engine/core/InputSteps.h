#pragma once
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Math.h"

namespace Engine {

// One step of timed input, as scripts and recorded runs write it: "t" (game seconds) and
// one action.
//
//     {"t": 2.0, "tap": [270, 700]}                         a touch down, and up a frame later
//     {"t": 2.5, "tap_node": "Canvas/Popup/BtnClose"}       the centre of a node on screen
//     {"t": 3.0, "drag": [[270, 800], [100, 800]], "duration": 0.3}
//     {"t": 3.0, "press": [270, 800], "finger": 1}          a finger goes down ...
//     {"t": 3.1, "move": [200, 800]}                        ... moves (finger 0 unless given)
//     {"t": 3.2, "release": [100, 800]}                     ... and goes up, where it is
//     {"t": 4.0, "background": true}                        the app leaves (false: comes back)
//     {"t": 7.0, "key": "Left", "hold": 0.3}                a key, up `hold` seconds later
//     {"t": 9.0, "pad": "DPadLeft", "hold": 0.3}            a controller button the same way
//     {"t": 10.0, "drop": ["songs/a.osu", "more songs/"]}   files and folders dropped onto the window
//
// Press, move and release follow a finger exactly as it went, so a recorded run's touches
// are steps of this form.
struct InputStep {
    enum class Action { Tap, TapNode, Drag, Background, Key, Pad, Press, Move, Release, Drop };
    double T = 0;
    Action Kind = Action::Tap;
    Vec2 From, To;
    double Duration = 0;
    std::string Node;
    bool Background = false;
    Key KeyCode = Key::Unknown;
    PadButton Button = PadButton::Count;
    double Hold = 0;
    int Finger = 0;
    std::vector<std::string> Paths;
};

class InputSteps {
  public:
    // Reads a JSON array of steps in time order; false with the step at fault and why.
    static bool Read(const Json& json, std::vector<InputStep>& steps, std::string& error);
    // The step as a JSON object of the form above.
    static Json Write(const InputStep& step);
};

} // namespace Engine
