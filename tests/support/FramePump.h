#pragma once
#include <functional>

namespace Quillfen {

// Frames stepped in real time, for tests whose answers come from other threads (a loopback
// host, the HTTP client) and reach the game through the frame loop.
class FramePump {
  public:
    // Steps frames until done() holds or a few seconds of real time pass; false then.
    static bool Until(const std::function<bool()>& done);
    // Steps frames for a moment of real time, so answers already sent reach the game.
    static void Settle();
};

} // namespace Quillfen
