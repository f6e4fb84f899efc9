#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/MixerClock.h"
#include "engine/audio/MixerCommand.h"
#include "engine/audio/SpscQueue.h"

namespace Engine {

// A channel group as both threads see it: the main thread writes it, the mixer reads it
// once per mix. Pausing holds the group's voices where they are; muting lets them run on
// unheard.
struct ChannelGroupState {
    std::atomic<float> Volume{1.0f};
    std::atomic<bool> Paused{false};
    std::atomic<bool> Muted{false};
};

// What the mixer tells the main thread about one voice slot.
struct VoiceStatus {
    // Source frames played so far, with the fraction the resampler is between frames; for
    // a stream, within its loop.
    std::atomic<double> Position{0.0};
    // The generation of the last voice in this slot that played to its end.
    std::atomic<std::uint32_t> Finished{0};
};

// The software mixer: a fixed table of voices, each resampled from its source's rate (and
// its rate factor) by linear interpolation, scaled by its volume and its group's, summed,
// scaled by the master volume and limited. The main thread talks to it only through the
// command queue and the atomics above, so the mixing thread never waits and never
// allocates.
class Mixer {
  public:
    static constexpr std::size_t QUEUE_CAPACITY = 1024;

    Mixer();

    // Main thread.
    bool TrySubmit(const MixerCommand& command) { return m_commands.TryPush(command); }
    bool QueueFull() const { return m_commands.Full(); }
    // The serial of the last command applied; the statuses already reflect it.
    std::uint64_t AppliedSerial() const { return m_appliedSerial.load(std::memory_order_acquire); }
    const VoiceStatus& Status(int voice) const { return m_status[static_cast<std::size_t>(voice)]; }
    ChannelGroupState& Group(int index) { return m_groups[static_cast<std::size_t>(index)]; }
    void SetMasterVolume(float volume) { m_masterVolume.store(volume, std::memory_order_relaxed); }
    float MasterVolume() const { return m_masterVolume.load(std::memory_order_relaxed); }

    // Mixing thread: the audio callback, or the main thread for the pumped backends.
    // Applies the queued commands, then overwrites `out` (interleaved stereo) with the mix.
    // `time` is the callback's moment on the backend's monotonic clock and `queued` how many
    // of the frames handed out so far, these included, the device has not played yet then;
    // the song clock is built from the two.
    void Mix(float* out, int frames, double time, std::uint64_t queued);
    void ApplyCommands();

    // Any thread: what the callbacks recorded for the song clock.
    const MixerClock& Clock() const { return m_clock; }
    // Frames handed out since the last reset.
    std::uint64_t OutputFrames() const { return m_outputFrames.load(std::memory_order_relaxed); }

    // Only while nothing mixes: silences every voice, resets the groups and the master
    // volume, and drops the queued commands, counting them as applied up to `serial`.
    void Reset(std::uint64_t serial);

  private:
    struct Voice {
        bool Active = false;
        bool Paused = false;
        int Group = 0;
        std::uint32_t Generation = 0;
        VoiceSource Source;
        float Volume = 1.0f;
        // The gain reached at the end of the last mix; changes ramp from it over one block.
        float Gain = 1.0f;
        double Step = 1.0;
        // Clips: the source frame. Streams: the fraction past ReadIndex.
        double Phase = 0.0;
        std::uint64_t ReadIndex = 0;
        // Streams: the source frame at ReadIndex, within the loop.
        std::uint64_t StreamFrame = 0;
        // Streams: the same frame counted on through loops since the last seek, and that
        // seek's segment, for the song clock.
        std::uint64_t SegmentFrame = 0;
        std::uint32_t Segment = 0;
        // Clips: the stream moment it waits for, and how long it has waited.
        VoiceCue Cue;
        std::uint32_t Waited = 0;
    };

    void Apply(const MixerCommand& command);
    float GroupGain(int group) const;
    void MixClip(Voice& voice, VoiceStatus& status, float gainStep, float* out, int frames);
    // Frames of this mix a cued clip still waits before it starts: 0 to start now, `frames`
    // or more to wait on. Clears the cue once the clip may start.
    int CueOffset(Voice& voice, int frames);
    void MixStream(Voice& voice, VoiceStatus& status, float gainStep, float* out, int frames);
    void ApplyMasterVolume(float* out, int frames);
    void RecordClock(double time, std::uint64_t queued, int frames);

    SpscQueue<MixerCommand, QUEUE_CAPACITY> m_commands;
    std::array<Voice, AudioFormat::MAX_VOICES> m_voices{};
    std::array<VoiceStatus, AudioFormat::MAX_VOICES> m_status{};
    std::array<ChannelGroupState, AudioFormat::MAX_GROUPS> m_groups{};
    std::atomic<float> m_masterVolume{1.0f};
    std::atomic<std::uint64_t> m_appliedSerial{0};
    float m_masterGain = 1.0f;
    Limiter m_limiter;
    MixerClock m_clock;
    std::atomic<std::uint64_t> m_outputFrames{0};
    // Each stream voice's unwrapped song position before the current mix.
    std::array<double, AudioFormat::MAX_VOICES> m_songBefore{};
};

} // namespace Engine
