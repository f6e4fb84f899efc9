#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace Engine {

// Whether Ogg Vorbis bytes are a whole, playable song: they open as the song player opens
// them, and decode from start to end to as much audio as their stream says it holds. The
// audio is decoded a block at a time into one small buffer, never held whole, so a long
// song costs no more memory than a short one.
class OggCheck {
  public:
    struct Result {
        bool Playable = false;
        // The audio the bytes decode to.
        double Seconds = 0.0;
        // Why they are not playable.
        std::string Error;
    };

    static Result Decode(std::span<const std::uint8_t> bytes);
};

} // namespace Engine
