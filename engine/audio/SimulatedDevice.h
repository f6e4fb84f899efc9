#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "engine/audio/MixerClock.h"

namespace Engine {

class Mixer;

struct SimulatedDeviceSettings {
    // How far the device's clock runs from the nominal rate, in parts per million.
    double Ppm = 0;
    // Each callback asks for PERIOD_MS of audio give or take up to this much.
    double JitterMs = 0;
    std::uint64_t Seed = 0;
};

// An audio device that exists only as a model, for headless runs, tests and benchmarks: it
// plays the mix at (1 + ppm) × the nominal rate from a small queue, hears each frame a
// fixed output latency after it leaves the queue, and pulls the next block from the mixer
// when the queue runs out, in blocks of jittered size drawn from its own seeded generator.
// It runs wherever AdvanceTo is called, on virtual time, so a run is deterministic; and it
// knows which frame it really plays, so the song clock can be checked against it.
class SimulatedDevice {
  public:
    static constexpr double PERIOD_MS = 10.0;
    static constexpr double OUTPUT_LATENCY_MS = 10.0;
    // The most one callback asks for (PERIOD_MS plus the largest jitter allowed).
    static constexpr int MAX_CALLBACK_FRAMES = 2048;
    static constexpr double MAX_JITTER_MS = 20.0;

    using Block = std::function<void(const float* samples, std::size_t frames)>;

    void Start(Mixer& mixer, const SimulatedDeviceSettings& settings, double time);
    // Runs every callback due up to `time` (seconds on the device's virtual clock). Before
    // each one `feed` runs (the decoders fill ahead); after it `sink` gets the block. Time
    // never goes back: an earlier time does nothing.
    void AdvanceTo(double time, const std::function<void()>& feed, const Block& sink);
    double Now() const { return m_now; }

    // Ground truth, on the device's own clock: the output frame heard at `time`, and the
    // song frame of a voice in it.
    double HeardOutputFrame(double time) const;
    HeardFrame HeardSong(int voice, double time) const;
    double ActualRate() const { return m_rate; }
    const SimulatedDeviceSettings& Settings() const { return m_settings; }

    // The device stops playing and calling back for `seconds` from `from` (a driver hiccup,
    // a busy machine): what it had queued waits, then plays on.
    void Stall(double from, double seconds);

  private:
    struct Window {
        double From;
        double Until;
    };
    // Seconds of play between the start and `time`, stalls left out.
    double PlayedSeconds(double time) const;
    // The time at which `seconds` of play have passed.
    double TimeAfterPlay(double seconds) const;
    int NextCallbackFrames();
    void Callback(double time, const std::function<void()>& feed, const Block& sink);

    Mixer* m_mixer = nullptr;
    SimulatedDeviceSettings m_settings;
    double m_rate = 0;
    double m_start = 0;
    double m_now = 0;
    double m_nextCallback = 0;
    std::uint64_t m_handedOut = 0;
    std::uint64_t m_latencyFrames = 0;
    std::vector<Window> m_stalls;
    std::vector<float> m_block;
    std::mt19937_64 m_random;
};

} // namespace Engine
