#pragma once
#include <cstdint>

#include "engine/audio/AudioFormat.h"

namespace Engine {

class StreamBuffer;

// What a voice plays: a decoded clip, played once to its end, or a stream that its
// decoder keeps filled, played until stopped, its position wrapping at LoopFrames.
struct VoiceSource {
    // A clip's 16-bit frames of ClipChannels (1 or 2) samples each.
    const std::int16_t* ClipSamples = nullptr;
    std::uint64_t ClipFrames = 0;
    int ClipChannels = 2;
    StreamBuffer* Stream = nullptr;
    std::uint64_t LoopFrames = 0;
    int SampleRate = AudioFormat::SAMPLE_RATE;
};

// Where a clip waits to start: in the output frame in which a stream voice, within one seek
// segment, reaches a frame (counted from that seek's frame on, unwrapped through loops). So a
// sound meant for a moment of a song lands on that moment's sample, however early it was sent.
// A stream that is gone, has jumped to another segment, or is already past the frame starts the
// clip at once; so does a stream held paused for longer than MAX_WAIT_FRAMES.
struct VoiceCue {
    static constexpr std::uint32_t MAX_WAIT_FRAMES = AudioFormat::SAMPLE_RATE / 2;
    int Voice = -1; // none: start at once
    std::uint32_t Generation = 0;
    std::uint32_t Segment = 0;
    double Frame = 0;
};

struct VoiceSettings {
    int Group = 0;
    float Volume = 1.0f;
    // Speed and pitch together: 2 plays twice as fast, an octave up.
    float Rate = 1.0f;
    bool Paused = false;
    VoiceCue Cue;
};

// One change sent from the main thread to the mixer. Plain data, copied through a
// lock-free queue and applied in order at the start of a mix.
struct MixerCommand {
    enum class Type : std::uint8_t { Start, Stop, SetPaused, SetVolume, SetRate, SeekStream };

    Type Kind = Type::Stop;
    std::uint16_t Voice = 0;
    std::uint32_t Generation = 0;
    std::uint64_t Serial = 0;
    VoiceSource Source;
    VoiceSettings Settings;
    // SeekStream: the stream's write index when the decoder jumped, and the source frame
    // that the data from there on starts at. Start: the stream's first frame.
    std::uint64_t StreamIndex = 0;
    std::uint64_t Frame = 0;
    // SeekStream: the song clock's segment that starts with this seek.
    std::uint32_t Segment = 0;
};

} // namespace Engine
