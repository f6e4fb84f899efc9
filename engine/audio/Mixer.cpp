/*
 * Sums the voices into one stereo block. Each Mix applies the queued commands, notes where every
 * active stream stands, adds clips and streams through the shared Resample, then applies the
 * master volume and the limiter and records the block for the song clock. Voice fields belong to
 * the mixing thread; statuses, groups and the applied serial are atomics shared with other
 * threads. The order inside Mix matters: cues and clock records both rely on the stream positions
 * taken before any voice advances.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/StreamBuffer.h"

namespace Engine {
namespace {

static_assert(std::atomic<double>::is_always_lock_free && std::atomic<float>::is_always_lock_free,
              "the mixer publishes positions and volumes through lock-free atomics");

constexpr float SAMPLE_SCALE = 1.0f / AudioClip::FULL_SCALE;

// One stereo frame of the mixer's float format.
struct Frame {
    float Left;
    float Right;
};

// A clip of 16-bit frames of `Channels` samples (a mono one sounds on both sides), followed
// by one silent frame, so its last frame fades toward silence instead of being cut.
template <int Channels> struct ClipFrames {
    const std::int16_t* Samples;
    std::uint64_t Count;
    // Index Count is the silent frame. In a clip of 3 frames, phase 2.5 blends frame 2 with
    // silence, and the clip ends once the phase reaches 3, which would need frame 4.
    bool Has(std::uint64_t index) const { return index <= Count; }
    Frame At(std::uint64_t index) const {
        if (index >= Count)
            return {0.0f, 0.0f};
        const std::int16_t* s = Samples + index * Channels;
        const float left = s[0] * SAMPLE_SCALE;
        return {left, Channels == 2 ? s[Channels - 1] * SAMPLE_SCALE : left};
    }
};

// The frames of a stream that its decoder has written, from the voice's read index on.
struct StreamFrames {
    const StreamBuffer& Buffer;
    std::uint64_t Start;
    // Counted from Start and taken once per block, so frames decoded meanwhile wait for the next
    // mix.
    std::uint64_t Available;
    bool Has(std::uint64_t index) const { return index < Available; }
    Frame At(std::uint64_t index) const {
        const float* f = Buffer.Frame(Start + index);
        return {f[0], f[1]};
    }
};

// Adds `count` output frames, stepping through the source by `step` frames each and
// interpolating linearly. Stops early, returning how many frames it made, when the source
// has no next frame (a clip's end, a stream that ran dry).
template <class Frames>
int Resample(const Frames& frames, double& phase, double step, float gain, float gainStep, float* out,
             int count) {
    for (int n = 0; n < count; ++n) {
        // A phase of 2.25 reads frames 2 and 3 and lands a quarter of the way between them. The
        // phase moves only after a frame is made, so a source that ran dry goes on from the same
        // spot.
        const auto index = static_cast<std::uint64_t>(phase);
        if (!frames.Has(index + 1))
            return n;
        const Frame a = frames.At(index);
        const Frame b = frames.At(index + 1);
        const float t = static_cast<float>(phase - static_cast<double>(index));
        out[n * 2] += gain * (a.Left + (b.Left - a.Left) * t);
        out[n * 2 + 1] += gain * (a.Right + (b.Right - a.Right) * t);
        gain += gainStep;
        phase += step;
    }
    return count;
}

// A loop length of 0 means no wrapping; with a length of 1000, frame 2300 becomes 300.
std::uint64_t WrapFrame(std::uint64_t frame, std::uint64_t loopFrames) {
    return loopFrames ? frame % loopFrames : frame;
}

} // namespace

Mixer::Mixer() : m_limiter(AudioFormat::SAMPLE_RATE) {}

float Mixer::GroupGain(int group) const {
    const ChannelGroupState& state = m_groups[static_cast<std::size_t>(group)];
    return state.Muted.load(std::memory_order_relaxed) ? 0.0f : state.Volume.load(std::memory_order_relaxed);
}

void Mixer::ApplyCommands() {
    MixerCommand command;
    std::uint64_t serial = 0;
    while (m_commands.TryPop(command)) {
        Apply(command);
        serial = command.Serial;
    }
    // Stored after the whole batch with release, so a thread that acquires this serial also sees
    // the statuses those commands wrote. Zero means nothing was popped, so serials have to start
    // above it.
    if (serial)
        m_appliedSerial.store(serial, std::memory_order_release);
}

void Mixer::Apply(const MixerCommand& command) {
    Voice& voice = m_voices[command.Voice];
    VoiceStatus& status = m_status[command.Voice];
    if (command.Kind == MixerCommand::Type::Start) {
        const VoiceSettings& settings = command.Settings;
        // A Start takes over the slot whatever its generation, and the fresh Voice leaves no
        // phase, segment or cue from the previous one.
        voice = Voice{};
        voice.Active = true;
        voice.Generation = command.Generation;
        voice.Source = command.Source;
        voice.Group = std::clamp(settings.Group, 0, AudioFormat::MAX_GROUPS - 1);
        voice.Paused = settings.Paused;
        voice.Volume = settings.Volume;
        // Begins at the target gain, so a new voice does not ramp from the default of 1.
        voice.Gain = settings.Volume * GroupGain(voice.Group);
        // Source frames per output frame: a source at half the output rate, played at rate 1,
        // steps 0.5.
        voice.Step = static_cast<double>(settings.Rate) * voice.Source.SampleRate / AudioFormat::SAMPLE_RATE;
        // CueOffset indexes the voice table with the cue's slot, so only a slot in range is kept.
        if (!voice.Source.Stream && settings.Cue.Voice >= 0 && settings.Cue.Voice < AudioFormat::MAX_VOICES)
            voice.Cue = settings.Cue;
        if (voice.Source.Stream) {
            voice.ReadIndex = voice.Source.Stream->ReadIndex();
            voice.StreamFrame = WrapFrame(command.Frame, voice.Source.LoopFrames);
            voice.SegmentFrame = voice.StreamFrame;
        }
        // Drops the blocks of the slot's previous voice, which would otherwise be mapped as this
        // one's song position.
        m_clock.ClearVoice(command.Voice);
        status.Position.store(static_cast<double>(voice.StreamFrame), std::memory_order_relaxed);
        return;
    }
    // A command meant for a voice that has ended or been replaced in its slot is dropped here.
    if (!voice.Active || voice.Generation != command.Generation)
        return;
    switch (command.Kind) {
    case MixerCommand::Type::Stop:
        voice.Active = false;
        break;
    case MixerCommand::Type::SetPaused:
        voice.Paused = command.Settings.Paused;
        break;
    case MixerCommand::Type::SetVolume:
        // Only the target changes; the next mix of this voice ramps its gain there.
        voice.Volume = command.Settings.Volume;
        break;
    case MixerCommand::Type::SetRate:
        voice.Step =
            static_cast<double>(command.Settings.Rate) * voice.Source.SampleRate / AudioFormat::SAMPLE_RATE;
        break;
    case MixerCommand::Type::SeekStream: {
        if (!voice.Source.Stream)
            break;
        // The decoder jumped when it had written up to StreamIndex. If this voice already
        // played past that point, the frames it played came from the new position.
        const std::uint64_t read = std::max(voice.ReadIndex, command.StreamIndex);
        voice.ReadIndex = read;
        voice.Source.Stream->SetReadIndex(read);
        // With StreamIndex 500 and Frame 1000, a voice already at 520 goes on from song frame
        // 1020, while one at 400 skips to 500 and plays from 1000.
        voice.StreamFrame = WrapFrame(command.Frame + (read - command.StreamIndex), voice.Source.LoopFrames);
        voice.SegmentFrame = voice.StreamFrame;
        voice.Segment = command.Segment;
        voice.Phase = 0.0;
        status.Position.store(static_cast<double>(voice.StreamFrame), std::memory_order_relaxed);
        break;
    }
    case MixerCommand::Type::Start:
        break;
    }
}

void Mixer::Mix(float* out, int frames, double time, std::uint64_t queued) {
    // The clock write also covers the commands, since a Start clears its voice's blocks. Every
    // return below has to end it.
    m_clock.BeginWrite();
    ApplyCommands();
    // An empty block still applies the commands, and stopping here keeps the divisions by `frames`
    // from dividing by zero.
    if (frames <= 0) {
        m_clock.EndWrite();
        return;
    }
    std::fill(out, out + static_cast<std::size_t>(frames) * AudioFormat::CHANNELS, 0.0f);
    // Taken for all streams before any is mixed, so a cued clip measures from the start of the
    // block even when its stream sits in an earlier slot and has already advanced.
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        const Voice& voice = m_voices[i];
        if (voice.Active && voice.Source.Stream)
            m_songBefore[i] = static_cast<double>(voice.SegmentFrame) + voice.Phase;
    }
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        Voice& voice = m_voices[i];
        // A held voice keeps its Gain, so a volume changed during the pause is ramped to when it
        // resumes.
        if (!voice.Active || voice.Paused)
            continue;
        if (m_groups[static_cast<std::size_t>(voice.Group)].Paused.load(std::memory_order_relaxed))
            continue;
        const float target = voice.Volume * GroupGain(voice.Group);
        // Going from 1 to 0.5 over 100 frames takes a step of -0.005 per frame, which avoids a
        // click.
        const float gainStep = (target - voice.Gain) / static_cast<float>(frames);
        if (voice.Source.Stream) {
            MixStream(voice, m_status[i], gainStep, out, frames);
        } else {
            const int wait = CueOffset(voice, frames);
            if (wait >= frames)
                continue;
            const std::size_t skip = static_cast<std::size_t>(wait) * AudioFormat::CHANNELS;
            // The ramp is sized for the whole block, so a clip that starts partway in plays at a
            // constant gain. A wait of 30 in a block of 100 skips 60 samples and leaves 70 frames
            // to mix.
            MixClip(voice, m_status[i], wait > 0 ? 0.0f : gainStep, out + skip, frames - wait);
        }
        // Set to the exact target rather than the summed steps, so rounding does not build up over
        // blocks.
        voice.Gain = target;
    }
    // The master volume comes before the limiter, so the ceiling holds for the level that is
    // handed out.
    ApplyMasterVolume(out, frames);
    m_limiter.Process(out, frames);
    RecordClock(time, queued, frames);
    m_clock.EndWrite();
}

void Mixer::RecordClock(double time, std::uint64_t queued, int frames) {
    const std::uint64_t start = m_outputFrames.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < m_voices.size(); ++i) {
        const Voice& voice = m_voices[i];
        if (!voice.Active || !voice.Source.Stream)
            continue;
        ClockBlock block;
        block.OutputStart = start;
        block.Frames = static_cast<std::uint32_t>(frames);
        block.Segment = voice.Segment;
        block.SongStart = m_songBefore[i];
        // What the block really took from the song: nothing while paused, less when the
        // stream ran dry.
        const double after = static_cast<double>(voice.SegmentFrame) + voice.Phase;
        // A block of 100 frames that moved the song by 50 has a step of 0.5; if the stream ran dry
        // after 20, it is 0.2. Seeks were applied before SongStart was noted, so they do not count
        // as movement.
        block.Step = std::max(0.0, after - block.SongStart) / frames;
        m_clock.WriteBlock(i, block);
    }
    const std::uint64_t end = start + static_cast<std::uint64_t>(frames);
    m_outputFrames.store(end, std::memory_order_relaxed);
    m_clock.WriteStamp(time, end, queued);
}

int Mixer::CueOffset(Voice& voice, int frames) {
    VoiceCue& cue = voice.Cue;
    if (cue.Voice < 0)
        return 0;
    const Voice& stream = m_voices[static_cast<std::size_t>(cue.Voice)];
    int wait = 0;
    // The awaited moment no longer exists once the stream has stopped, been replaced or been
    // sought to another segment, so the clip starts at once.
    if (!stream.Active || !stream.Source.Stream || stream.Generation != cue.Generation ||
        stream.Segment != cue.Segment) {
        wait = 0;
    } else if (stream.Paused ||
               m_groups[static_cast<std::size_t>(stream.Group)].Paused.load(std::memory_order_relaxed)) {
        // Held: the moment comes only when the song goes on, which may be never.
        voice.Waited += static_cast<std::uint32_t>(frames);
        // Waited is not reset between pauses, so the limit applies to all held time together. Past
        // it the clip plays without its moment.
        if (voice.Waited <= VoiceCue::MAX_WAIT_FRAMES)
            return frames;
        wait = 0;
    } else if (stream.Step > 0) {
        // A cue at song frame 1050 with the song at 1000 and a step of 0.5 is 100 output frames
        // ahead. Rounding up never starts the clip early, and the limit is applied before the cast
        // so that a distant cue cannot overflow the int.
        const double ahead = (cue.Frame - m_songBefore[static_cast<std::size_t>(cue.Voice)]) / stream.Step;
        wait = ahead <= 0 ? 0 : static_cast<int>(std::min<double>(std::ceil(ahead), frames));
        if (wait >= frames)
            return frames;
    }
    cue = VoiceCue{};
    return wait;
}

void Mixer::MixClip(Voice& voice, VoiceStatus& status, float gainStep, float* out, int frames) {
    const VoiceSource& source = voice.Source;
    // The channel count is picked once per block as a template argument, not tested for each clip
    // at run time inside the loop.
    const int made = source.ClipChannels == 1
                         ? Resample(ClipFrames<1>{source.ClipSamples, source.ClipFrames}, voice.Phase,
                                    voice.Step, voice.Gain, gainStep, out, frames)
                         : Resample(ClipFrames<2>{source.ClipSamples, source.ClipFrames}, voice.Phase,
                                    voice.Step, voice.Gain, gainStep, out, frames);
    status.Position.store(voice.Phase, std::memory_order_relaxed);
    if (made < frames) {
        voice.Active = false;
        // From here on the mixer never reads the clip, so the main thread may let it go.
        status.Finished.store(voice.Generation, std::memory_order_release);
    }
}

void Mixer::MixStream(Voice& voice, VoiceStatus& status, float gainStep, float* out, int frames) {
    StreamBuffer& buffer = *voice.Source.Stream;
    const StreamFrames stream{buffer, voice.ReadIndex, buffer.AvailableFrom(voice.ReadIndex)};
    // A stream that runs dry stays silent where it is until its decoder catches up.
    Resample(stream, voice.Phase, voice.Step, voice.Gain, gainStep, out, frames);
    // Whole frames move into ReadIndex and the fraction stays: a phase of 37.5 consumes 37 frames
    // and leaves 0.5. The buffer is then told the new index.
    const auto consumed = static_cast<std::uint64_t>(voice.Phase);
    voice.Phase -= static_cast<double>(consumed);
    voice.ReadIndex += consumed;
    buffer.SetReadIndex(voice.ReadIndex);
    voice.StreamFrame = WrapFrame(voice.StreamFrame + consumed, voice.Source.LoopFrames);
    // Not wrapped, unlike StreamFrame, so the song clock sees no jump back when the loop restarts.
    voice.SegmentFrame += consumed;
    status.Position.store(static_cast<double>(voice.StreamFrame) + voice.Phase, std::memory_order_relaxed);
}

void Mixer::ApplyMasterVolume(float* out, int frames) {
    const float target = m_masterVolume.load(std::memory_order_relaxed);
    // Both have to be 1: a target of 1 with another current gain still has its ramp to play.
    if (target == 1.0f && m_masterGain == 1.0f)
        return;
    const float step = (target - m_masterGain) / static_cast<float>(frames);
    float gain = m_masterGain;
    for (int n = 0; n < frames; ++n) {
        out[n * 2] *= gain;
        out[n * 2 + 1] *= gain;
        gain += step;
    }
    m_masterGain = target;
}

void Mixer::Reset(std::uint64_t serial) {
    m_commands.Clear();
    m_voices.fill(Voice{});
    for (VoiceStatus& status : m_status) {
        status.Position.store(0.0, std::memory_order_relaxed);
        status.Finished.store(0, std::memory_order_relaxed);
    }
    for (ChannelGroupState& group : m_groups) {
        group.Volume.store(1.0f, std::memory_order_relaxed);
        group.Paused.store(false, std::memory_order_relaxed);
        group.Muted.store(false, std::memory_order_relaxed);
    }
    m_masterVolume.store(1.0f, std::memory_order_relaxed);
    m_masterGain = 1.0f;
    m_limiter.Reset();
    m_clock.Clear();
    m_outputFrames.store(0, std::memory_order_relaxed);
    // Stored last with release, so a thread that acquires this serial also sees the cleared
    // statuses.
    m_appliedSerial.store(serial, std::memory_order_release);
}

} // namespace Engine
