/*
 * Models an audio device on virtual time: AdvanceTo runs the callbacks that have come due, each
 * pulling one block from the mixer and scheduling the next for when the queued audio runs out. The
 * timing rests on converting between clock time and play time around the recorded stalls, which
 * PlayedSeconds and TimeAfterPlay do in opposite directions. Start must come first, since it binds
 * the mixer and resets the counters.
 */
#include "engine/audio/SimulatedDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"

namespace Engine {

void SimulatedDevice::Start(Mixer& mixer, const SimulatedDeviceSettings& settings, double time) {
    m_mixer = &mixer;
    m_settings = settings;
    if (!std::isfinite(m_settings.Ppm))
        m_settings.Ppm = 0;
    // std::clamp would let a NaN through, so finiteness is tested first.
    m_settings.JitterMs =
        std::isfinite(m_settings.JitterMs) ? std::clamp(m_settings.JitterMs, 0.0, MAX_JITTER_MS) : 0.0;
    m_rate = AudioFormat::SAMPLE_RATE * (1.0 + m_settings.Ppm * 1e-6);
    m_start = m_now = m_nextCallback = time;
    m_handedOut = 0;
    m_latencyFrames =
        static_cast<std::uint64_t>(std::llround(OUTPUT_LATENCY_MS * AudioFormat::SAMPLE_RATE / 1000.0));
    m_stalls.clear();
    m_stalls.reserve(8);
    m_block.assign(static_cast<std::size_t>(MAX_CALLBACK_FRAMES) * AudioFormat::CHANNELS, 0.0f);
    m_random.seed(m_settings.Seed);
}

// Subtracts each stall's overlap with the time since the start: from 0 with a stall from 1.0 to
// 1.5, time 1.2 gives 1.0 and time 2.0 gives 1.5.
double SimulatedDevice::PlayedSeconds(double time) const {
    double played = time - m_start;
    for (const Window& stall : m_stalls)
        played -= std::max(0.0, std::min(time, stall.Until) - std::max(m_start, stall.From));
    return std::max(0.0, played);
}

// Needs the stalls sorted by start, as Stall keeps them. With one from 1.0 to 1.5 and a start at
// 0, 1.3 seconds of play use 1.0 before it and end at 1.8.
double SimulatedDevice::TimeAfterPlay(double seconds) const {
    double time = m_start;
    double left = seconds;
    for (const Window& stall : m_stalls) {
        if (stall.Until <= time)
            continue;
        if (time + left <= stall.From)
            break;
        left -= std::max(0.0, stall.From - time);
        time = stall.Until;
    }
    return time + left;
}

int SimulatedDevice::NextCallbackFrames() {
    const double jitter = m_settings.JitterMs;
    double ms = PERIOD_MS;
    if (jitter > 0)
        ms += std::uniform_real_distribution<double>(-jitter, jitter)(m_random);
    const auto frames = static_cast<int>(std::lround(ms * AudioFormat::SAMPLE_RATE / 1000.0));
    // Jitter may exceed the period: 10 ms less 20 ms is negative and is raised to 32 frames, while
    // the upper bound keeps the block inside m_block.
    return std::clamp(frames, 32, MAX_CALLBACK_FRAMES);
}

void SimulatedDevice::Callback(double time, const std::function<void()>& feed, const Block& sink) {
    const int frames = NextCallbackFrames();
    if (feed)
        feed();
    // What the device holds that nobody has heard yet, counted as it reports it: its queue
    // plus its fixed output latency.
    const double played = PlayedSeconds(time) * m_rate;
    // The block about to be mixed already counts as queued: with 1000 frames handed out and
    // played, a 500-frame block gives 500 plus the latency.
    const std::uint64_t handedOut = m_handedOut + static_cast<std::uint64_t>(frames);
    const double queuedFrames = static_cast<double>(handedOut) - played;
    const auto queued = static_cast<std::uint64_t>(std::max(0.0, std::round(queuedFrames))) + m_latencyFrames;
    m_mixer->Mix(m_block.data(), frames, time, queued);
    m_handedOut = handedOut;
    if (sink)
        sink(m_block.data(), static_cast<std::size_t>(frames));
    // The next pull comes as the queue runs out.
    m_nextCallback = std::max(time, TimeAfterPlay(static_cast<double>(m_handedOut) / m_rate));
}

void SimulatedDevice::AdvanceTo(double time, const std::function<void()>& feed, const Block& sink) {
    // Written this way round, the test turns away a NaN time too.
    if (!m_mixer || !(time > m_now))
        return;
    while (m_nextCallback <= time) {
        const double at = m_nextCallback;
        Callback(at, feed, sink);
        if (m_nextCallback <= at) // a stall or a zero block: never spin
            m_nextCallback = at + 1e-6;
    }
    m_now = time;
}

double SimulatedDevice::HeardOutputFrame(double time) const {
    // The latency is fixed in time, so its nominal frame count is scaled to the device's real
    // rate. The result is negative until the first frame has come through, which HeardSong reports
    // as invalid.
    const double heard = PlayedSeconds(time) * m_rate -
                         static_cast<double>(m_latencyFrames) * m_rate / AudioFormat::SAMPLE_RATE;
    return std::min(heard, static_cast<double>(m_handedOut));
}

HeardFrame SimulatedDevice::HeardSong(int voice, double time) const {
    if (!m_mixer || voice < 0)
        return {};
    const double frame = HeardOutputFrame(time);
    if (frame < 0)
        return {};
    return m_mixer->Clock().SongFrameAt(static_cast<std::size_t>(voice), frame, m_rate);
}

void SimulatedDevice::Stall(double from, double seconds) {
    if (!(seconds > 0))
        return;
    m_stalls.push_back({from, from + seconds});
    std::sort(m_stalls.begin(), m_stalls.end(),
              [](const Window& a, const Window& b) { return a.From < b.From; });
    // A callback due inside the stall waits for its end.
    if (m_nextCallback >= from && m_nextCallback < from + seconds)
        m_nextCallback = from + seconds;
}

} // namespace Engine
