#include "engine/audio/SongSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/StreamBuffer.h"

namespace Engine {

SongSound::CreateResult SongSound::CreateFromFile(const std::filesystem::path& path, ChannelGroup group) {
    if (AudioEngine::Backend() == AudioBackend::None)
        return {nullptr, "audio is not running"};
    std::unique_ptr<SongSound> sound(
        new SongSound(nullptr, group.IsValid() ? group : AudioEngine::DefaultGroup()));
    sound->m_file = path;
    std::string error;
    if (!sound->Open(error))
        return {nullptr, std::move(error)};
    return {std::move(sound), {}};
}

SongSound::CreateResult SongSound::CreateFromBytes(AudioBytes bytes, ChannelGroup group) {
    if (AudioEngine::Backend() == AudioBackend::None)
        return {nullptr, "audio is not running"};
    if (!bytes)
        return {nullptr, "no data"};
    std::unique_ptr<SongSound> sound(
        new SongSound(std::move(bytes), group.IsValid() ? group : AudioEngine::DefaultGroup()));
    std::string error;
    if (!sound->Open(error))
        return {nullptr, std::move(error)};
    return {std::move(sound), {}};
}

SongSound::SongSound(AudioBytes bytes, ChannelGroup group) : m_bytes(std::move(bytes)), m_group(group) {}

// Leaves the stream list before giving up the voice. The pool holds its own share of the buffer
// until the mixer has applied the stop, so the members can go right after this.
SongSound::~SongSound() {
    AudioEngine::RemoveStream(this);
    AudioEngine::Voices().Stop(m_voice);
}

bool SongSound::Open(std::string& error) {
    if (m_bytes ? !m_decoder.Open(*m_bytes, error) : !m_decoder.OpenFile(m_file, error))
        return false;
    m_lengthFrames = m_decoder.LengthFrames();
    const AudioBackend backend = AudioEngine::Backend();
    const bool pumped = backend == AudioBackend::Headless || backend == AudioBackend::Simulated;
    m_buffer = std::make_shared<StreamBuffer>(pumped ? PUMPED_BUFFER_FRAMES : BUFFER_FRAMES);
    VoiceSource source;
    source.Stream = m_buffer.get();
    source.LoopFrames = m_lengthFrames;
    source.SampleRate = m_decoder.SampleRate();
    VoiceSettings settings;
    settings.Group = m_group.Index();
    settings.Paused = true;
    VoicePool& voices = AudioEngine::Voices();
    m_voice = voices.Start(source, settings, m_buffer);
    if (!m_voice) {
        error = "every voice is busy";
        return false;
    }
    m_seekSerial = voices.LastSerial();
    AudioEngine::AddStream(this);
    Feed(SEEK_PREFILL_FRAMES);
    return true;
}

void SongSound::Play(double fromMs) {
    SetPositionMs(fromMs);
    SetPaused(false);
}

void SongSound::SetPaused(bool paused) {
    m_paused = paused;
    AudioEngine::Voices().SetPaused(m_voice, paused);
}

void SongSound::Stop() {
    // Paused first, so a device block mixed between the two never plays the start.
    SetPaused(true);
    SetPositionMs(0);
}

void SongSound::SetPositionMs(double ms) {
    const std::uint64_t frame = FrameAt(ms);
    m_decoderFailed = !m_decoder.Seek(frame);
    m_decodedInPass = frame;
    if (m_stretch) {
        m_stretch->Clear(static_cast<double>(frame));
        m_heardFurthest = static_cast<double>(frame);
        m_lastStretchFrame = static_cast<double>(frame) - 1.0;
        m_fadeStart.reset();
    }
    m_seekIndex = m_buffer->WriteIndex();
    m_seekFrame = frame;
    VoicePool& voices = AudioEngine::Voices();
    voices.SeekStream(m_voice, m_seekIndex, frame, ++m_segment);
    m_seekSerial = voices.LastSerial();
    Feed(SEEK_PREFILL_FRAMES);
}

double SongSound::PositionMs() const {
    const VoicePool& voices = AudioEngine::Voices();
    if (!voices.IsLive(m_voice) || !voices.IsApplied(m_seekSerial))
        return FramesToMs(static_cast<double>(m_seekFrame));
    double position = voices.Position(m_voice);
    if (m_stretch) {
        // The mixer wraps its count at the song's length, which a stretched stream does
        // not share; unwrap once and fold the mapped frame back into the song.
        if (position < static_cast<double>(m_seekFrame))
            position += static_cast<double>(m_lengthFrames);
        position = std::fmod(std::max(0.0, ToSongFrame(position)), static_cast<double>(m_lengthFrames));
    }
    return FramesToMs(position);
}

double SongSound::ToSongFrame(double streamFrame) const {
    if (!m_stretch)
        return streamFrame;
    // The stretcher said which song frame each buffered frame plays; past what it has made,
    // the song runs on at the tempo.
    const double seek = static_cast<double>(m_seekFrame);
    const double written = static_cast<double>(m_buffer->WriteIndex() - m_seekIndex);
    const double since = std::max(0.0, streamFrame - seek);
    const double oldest = std::max(0.0, written - static_cast<double>(BUFFER_FRAMES) + 1);
    if (written < 2 || since < oldest)
        return seek + since * m_stretch->Tempo();
    const double last = written - 1;
    if (since >= last)
        return SongFrameAtIndex(static_cast<std::size_t>(last)) + (since - last) * m_stretch->Tempo();
    const auto before = static_cast<std::size_t>(since);
    const double a = SongFrameAtIndex(before), b = SongFrameAtIndex(before + 1);
    return a + (b - a) * (since - static_cast<double>(before));
}

void SongSound::NoteHeardFrame(std::uint64_t index, double songFrame) {
    // Within one copy the song moves a frame a frame. Where two copies cross-fade it moves
    // otherwise: the one fading out goes on from where the fade began, the one fading in
    // starts where the fade ends less the fade's length, and the ear hears both while they
    // are loud enough to be heard.
    const double step = songFrame - m_lastStretchFrame;
    m_lastStretchFrame = songFrame;
    const bool plain = std::abs(step - 1.0) < 0.05;
    if (plain && m_fadeStart) {
        const double outgoing = m_fadeFrom;
        double furthest = m_heardAtFade;
        for (std::uint64_t k = *m_fadeStart; k < index; ++k) {
            double& heard = m_songFrameAt[k % BUFFER_FRAMES];
            // The fade is linear; a copy counts while its share is AUDIBLE_SHARE or more.
            const auto into = static_cast<double>(k - *m_fadeStart);
            const double share = (into + 1.0) / static_cast<double>(index - *m_fadeStart + 1);
            if (1.0 - share >= AUDIBLE_SHARE)
                heard = std::max(heard, outgoing + 1.0 + into);
            if (share >= AUDIBLE_SHARE)
                heard = std::max(heard, songFrame - static_cast<double>(index - k));
            heard = std::max(heard, furthest);
            furthest = heard;
        }
        m_heardFurthest = std::max(m_heardFurthest, furthest);
        m_fadeStart.reset();
    } else if (!plain && !m_fadeStart) {
        m_fadeStart = index;
        m_fadeFrom = songFrame - step;
        m_heardAtFade = m_heardFurthest;
    } else if (m_fadeStart && index - *m_fadeStart > MAX_FADE_FRAMES) {
        m_fadeStart.reset();
    }
    // A copy played again holds the song where it was, as the ear hears it.
    m_heardFurthest = std::max(m_heardFurthest, songFrame);
    m_songFrameAt[index % BUFFER_FRAMES] = m_heardFurthest;
}

double SongSound::SongFrameAtIndex(std::size_t sinceSeek) const {
    return m_songFrameAt[(m_seekIndex + sinceSeek) % BUFFER_FRAMES];
}

double SongSound::ToStreamFrame(double songFrame) const {
    if (!m_stretch)
        return songFrame;
    // The first buffered frame to play that song frame; the furthest heard never goes back,
    // so a binary search finds it.
    const double seek = static_cast<double>(m_seekFrame);
    const std::size_t written = m_buffer->WriteIndex() - m_seekIndex;
    if (written == 0)
        return seek + (songFrame - seek) / m_stretch->Tempo();
    const std::size_t oldest = written > BUFFER_FRAMES ? written - BUFFER_FRAMES : 0;
    const double lastSong = SongFrameAtIndex(written - 1);
    if (songFrame > lastSong)
        return seek + static_cast<double>(written - 1) + (songFrame - lastSong) / m_stretch->Tempo();
    std::size_t low = oldest, high = written - 1;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (SongFrameAtIndex(middle) >= songFrame)
            high = middle;
        else
            low = middle + 1;
    }
    return seek + static_cast<double>(low);
}

VoiceCue SongSound::CueAt(double heardMs) const {
    VoiceCue cue;
    if (!AudioEngine::Voices().IsLive(m_voice) || !std::isfinite(heardMs))
        return cue;
    cue.Voice = m_voice.Index;
    cue.Generation = m_voice.Generation;
    cue.Segment = m_segment;
    cue.Frame = ToStreamFrame(heardMs * m_decoder.SampleRate() / 1000.0);
    return cue;
}

HeardReading SongSound::ReadHeard() const {
    HeardReading reading;
    reading.Segment = m_segment;
    const HeardFrame heard = AudioEngine::Heard(m_voice, m_segment);
    const double sourceRate = m_decoder.SampleRate();
    if (heard.Valid && heard.Segment == m_segment) {
        reading.Ms = FramesToMs(ToSongFrame(heard.SongFrame));
        reading.MsPerSecond = heard.FramesPerSecond * Tempo() * 1000.0 / sourceRate;
        return reading;
    }
    // The last position set is not heard yet. Its first frame goes out after what the
    // device already holds, so until then the song stands that far before it.
    reading.Ms = FramesToMs(static_cast<double>(m_seekFrame));
    if (m_paused || !heard.Valid)
        return reading;
    const double untilHeard = (heard.SegmentOutputStart - heard.OutputFrame) / AudioFormat::SAMPLE_RATE;
    if (untilHeard > 0) {
        reading.Ms -= untilHeard * 1000.0 * m_rate * Tempo();
        reading.MsPerSecond = 1000.0 * m_rate * Tempo();
    }
    return reading;
}

double SongSound::HeardMs() const {
    if (!AudioEngine::Voices().IsLive(m_voice))
        return PositionMs();
    return m_clock.Update(AudioEngine::ClockNow(), ReadHeard());
}

bool SongSound::DeviceHeardMs(double& ms) const {
    const SimulatedDevice* device = AudioEngine::Simulation();
    if (!device || !AudioEngine::Voices().IsLive(m_voice))
        return false;
    const HeardFrame heard = device->HeardSong(m_voice.Index, device->Now());
    if (!heard.Valid || heard.Segment != m_segment || heard.FramesPerSecond <= 0)
        return false;
    ms = FramesToMs(ToSongFrame(heard.SongFrame));
    return true;
}

double SongSound::LengthMs() const {
    return FramesToMs(static_cast<double>(m_lengthFrames));
}

void SongSound::SetRate(float factor) {
    if (std::isnan(factor))
        return;
    m_rate = std::clamp(factor, MIN_RATE, MAX_RATE);
    AudioEngine::Voices().SetRate(m_voice, m_rate);
}

void SongSound::SetTempo(float tempo) {
    if (std::isnan(tempo))
        return;
    tempo = std::clamp(tempo, TimeStretch::MIN_TEMPO, TimeStretch::MAX_TEMPO);
    if (tempo == Tempo())
        return;
    const double at = PositionMs();
    if (tempo >= TimeStretch::MAX_TEMPO) {
        m_stretch.reset();
    } else {
        if (!m_stretch) {
            m_stretch = std::make_unique<TimeStretch>();
            m_stretchInput.assign(2 * STRETCH_CHUNK_FRAMES, 0.0f);
            m_stretchFrames.assign(TimeStretch::MAX_PUT_FRAMES, 0.0);
            m_songFrameAt.assign(BUFFER_FRAMES, 0.0);
        }
        m_stretch->Configure(static_cast<int>(m_decoder.SampleRate()), tempo);
    }
    // What is buffered was made at the old tempo: start over from the same place.
    SetPositionMs(at);
}

void SongSound::SetVolume(float volume) {
    m_volume = AudioFormat::ClampVolume(volume);
    AudioEngine::Voices().SetVolume(m_voice, m_volume);
}

void SongSound::Feed(std::size_t leadFrames) {
    // Half the buffer at most, the other half taking a seek's fresh data (a song made for a
    // pumped backend and played on by a device keeps its smaller buffer).
    leadFrames = std::min(leadFrames, m_buffer->Capacity() / 2);
    if (m_stretch) {
        FeedStretched(leadFrames);
        return;
    }
    StreamBuffer& buffer = *m_buffer;
    std::size_t budget = MAX_FEED_FRAMES;
    for (std::size_t buffered = buffer.BufferedSince(m_seekIndex); buffered < leadFrames && budget > 0;
         buffered = buffer.BufferedSince(m_seekIndex)) {
        if (m_decodedInPass >= m_lengthFrames) {
            Rewind();
            continue;
        }
        const std::span<float> span = buffer.WritableSpan(static_cast<std::size_t>(
            std::min<std::uint64_t>({leadFrames - buffered, budget, m_lengthFrames - m_decodedInPass})));
        if (span.empty())
            return;
        const std::size_t frames = span.size() / 2;
        std::size_t written = m_decoderFailed ? 0 : m_decoder.Read(span.data(), frames);
        if (written == 0) {
            // The stream ended before its stated length or cannot be decoded: silence up to
            // the loop point keeps the song's length and the position true.
            std::fill(span.begin(), span.end(), 0.0f);
            written = frames;
        }
        buffer.CommitWrite(written);
        m_decodedInPass += written;
        budget -= written;
    }
}

void SongSound::FeedStretched(std::size_t leadFrames) {
    StreamBuffer& buffer = *m_buffer;
    TimeStretch& stretch = *m_stretch;
    std::size_t budget = MAX_FEED_FRAMES;
    for (;;) {
        for (std::size_t buffered = buffer.BufferedSince(m_seekIndex);
             buffered < leadFrames && stretch.Ready() > 0; buffered = buffer.BufferedSince(m_seekIndex)) {
            const std::span<float> span =
                buffer.WritableSpan(std::min(leadFrames - buffered, stretch.Ready()));
            if (span.empty())
                return;
            const std::uint64_t at = buffer.WriteIndex();
            const std::size_t taken = stretch.Take(span.data(), m_stretchFrames.data(), span.size() / 2);
            for (std::size_t i = 0; i < taken; ++i)
                NoteHeardFrame(at + i, m_stretchFrames[i]);
            buffer.CommitWrite(taken);
        }
        if (buffer.BufferedSince(m_seekIndex) >= leadFrames || budget == 0)
            return;
        if (m_decodedInPass >= m_lengthFrames) {
            Rewind();
            continue;
        }
        const auto frames = static_cast<std::size_t>(
            std::min<std::uint64_t>({STRETCH_CHUNK_FRAMES, budget, m_lengthFrames - m_decodedInPass}));
        std::size_t written = m_decoderFailed ? 0 : m_decoder.Read(m_stretchInput.data(), frames);
        if (written == 0) {
            std::fill_n(m_stretchInput.begin(), 2 * frames, 0.0f);
            written = frames;
        }
        stretch.Put(m_stretchInput.data(), written);
        m_decodedInPass += written;
        budget -= written;
    }
}

void SongSound::Rewind() {
    m_decoderFailed = !m_decoder.Seek(0);
    m_decodedInPass = 0;
}

std::uint64_t SongSound::FrameAt(double ms) const {
    if (!(ms > 0))
        return 0;
    const double frame = std::round(ms * m_decoder.SampleRate() / 1000.0);
    const auto last = static_cast<double>(m_lengthFrames - 1);
    return static_cast<std::uint64_t>(std::min(frame, last));
}

double SongSound::FramesToMs(double frames) const {
    return frames * 1000.0 / m_decoder.SampleRate();
}

} // namespace Engine
