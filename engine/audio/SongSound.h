#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBytes.h"
#include "engine/audio/ChannelGroup.h"
#include "engine/audio/OggDecoder.h"
#include "engine/audio/SongClock.h"
#include "engine/audio/TimeStretch.h"
#include "engine/audio/VoicePool.h"

namespace Engine {

class StreamBuffer;

// A song: Ogg Vorbis kept compressed in memory and decoded while it plays, looping from
// its end to its start until it is stopped or paused. A new sound waits paused at 0 ms.
//
// The position is counted in the frames the mixer actually played, so it is exact: it
// holds still while the sound or its group is paused and moves twice as fast at rate 2.
// A position set is reported at once, before the mixer has caught up.
//
// Decoding runs on the main thread, ahead of the mixer, from AudioEngine::Pump; the mixer
// only reads what is already decoded. Releasing the sound is destroying it. Main thread.
class SongSound {
  public:
    static constexpr float MIN_RATE = 0.25f;
    static constexpr float MAX_RATE = 4.0f;
    // About 1.4 s at 44.1 kHz: with a device, the main thread keeps half of it decoded
    // ahead, which covers a long hitch; the other half takes a seek's fresh data at once.
    static constexpr std::size_t BUFFER_FRAMES = std::size_t{1} << 16;
    static constexpr std::size_t DEVICE_LEAD_FRAMES = BUFFER_FRAMES / 2;
    // The pumped backends decode right before each block, so a short lead is enough, and a
    // buffer of twice that: a song made for one holds no more than it needs.
    static constexpr std::size_t PUMPED_LEAD_FRAMES = std::size_t{1} << 14;
    static constexpr std::size_t PUMPED_BUFFER_FRAMES = PUMPED_LEAD_FRAMES * 2;
    // Decoded at once after a seek, so the next device block already has the new data.
    static constexpr std::size_t SEEK_PREFILL_FRAMES = std::size_t{1} << 13;
    // The most one feed decodes (about a millisecond of work), so filling the lead after a
    // seek is spread over a few frames instead of stalling one. As much as the fastest
    // song uses in a block (MAX_RATE at the highest source rate), so a pumped backend,
    // which feeds before every block, never runs dry.
    static constexpr std::size_t MAX_FEED_FRAMES = std::size_t{1} << 13;
    // What one decode hands the stretcher.
    static constexpr std::size_t STRETCH_CHUNK_FRAMES = std::size_t{1} << 11;

    struct CreateResult {
        std::unique_ptr<SongSound> Sound; // null on failure
        std::string Error;                // why, on failure
    };

    // As CreateFromBytes, reading the file as the song plays rather than holding it whole.
    static CreateResult CreateFromFile(const std::filesystem::path& path, ChannelGroup group = {});
    // Fails cleanly when the bytes are not a playable Ogg Vorbis stream (empty, cut short
    // in the headers, another format such as an error page), when audio is not running, or
    // when every voice is busy. A stream cut short after its headers opens with the length
    // it has. The sound shares the bytes, keeping them alive as long as it exists.
    static CreateResult CreateFromBytes(AudioBytes bytes, ChannelGroup group = {});

    ~SongSound();
    SongSound(const SongSound&) = delete;
    SongSound& operator=(const SongSound&) = delete;

    // Jumps to `fromMs` and plays.
    void Play(double fromMs);
    void SetPaused(bool paused);
    bool IsPaused() const { return m_paused; }
    // Back to 0 ms, paused.
    void Stop();

    // Negative positions are taken as 0, positions past the end as the last frame.
    void SetPositionMs(double ms);
    // Where the mixer is in the song: ahead of what is heard by what the device holds.
    double PositionMs() const;
    double LengthMs() const;

    // The song clock: where the song is heard now, in song milliseconds since its start,
    // counted on past the end when it loops (so it never wraps). It starts anew at each
    // position set (a new segment); within a segment it never goes back and moves smoothly,
    // led by the device's callbacks (see SongClock). Until a position set reaches the ear it
    // stands that far before it, as if the song had already been playing.
    double HeardMs() const;
    // Where a sound must start to be heard with the song at `heardMs` (HeardMs's count, this
    // segment): for AudioEngine::PlayOneShot. A moment already played starts it at once.
    VoiceCue CueAt(double heardMs) const;
    // Counts the position sets; HeardMs within one segment is monotonic.
    std::uint32_t Segment() const { return m_segment; }
    // What the simulated device really plays of this song now, on its own clock; false
    // with another backend or while it does not play this segment.
    bool DeviceHeardMs(double& ms) const;

    // Speed and pitch together, clamped to MIN_RATE..MAX_RATE.
    void SetRate(float factor);
    float Rate() const { return m_rate; }
    // Speed with the pitch kept, clamped to TimeStretch::MIN_TEMPO..MAX_TEMPO; 1 plays the
    // decoded song as it is. The song goes on from where it is, as after a position set.
    // The stretcher tells which song frame each frame it makes plays, so the song clock stays
    // on the music heard at every tempo.
    void SetTempo(float tempo);
    float Tempo() const { return m_stretch ? m_stretch->Tempo() : 1.0f; }
    void SetVolume(float volume);
    float Volume() const { return m_volume; }
    ChannelGroup Group() const { return m_group; }

  private:
    friend class AudioEngine;

    SongSound(AudioBytes bytes, ChannelGroup group);
    bool Open(std::string& error);
    // Decodes until `leadFrames` frames are buffered ahead of the mixer, the buffer is full
    // or MAX_FEED_FRAMES are decoded. At the end of the song it goes on from the start, so
    // the loop has no seam.
    void Feed(std::size_t leadFrames);
    void FeedStretched(std::size_t leadFrames);
    void Rewind();
    // The song frame in a stream frame the mixer counted (a seek's frame plus the frames it
    // took since): the same but for a stretched song.
    double ToSongFrame(double streamFrame) const;
    double ToStreamFrame(double songFrame) const;
    // The song frame heard in the buffered frame `sinceSeek` frames after the last seek.
    double SongFrameAtIndex(std::size_t sinceSeek) const;
    // Records the song frame the stretcher says the buffered frame `index` plays.
    void NoteHeardFrame(std::uint64_t index, double songFrame);
    std::uint64_t FrameAt(double ms) const;
    double FramesToMs(double frames) const;
    HeardReading ReadHeard() const;

    // The encoded song in memory, or else the file it is read from as it plays.
    AudioBytes m_bytes;
    std::filesystem::path m_file;
    ChannelGroup m_group;
    OggDecoder m_decoder;
    std::shared_ptr<StreamBuffer> m_buffer;
    VoiceHandle m_voice;
    std::uint64_t m_lengthFrames = 0;
    // Frames of the current pass through the song already decoded.
    std::uint64_t m_decodedInPass = 0;
    // A decoder that failed to seek gives silence up to the loop point, so the song keeps
    // its length and its position stays true; the seek back to the start tries again.
    bool m_decoderFailed = false;
    // The last jump: the buffer's write index then, the frame, and the command's serial.
    // Until the mixer applies it, the position is that frame.
    std::uint64_t m_seekIndex = 0;
    std::uint64_t m_seekFrame = 0;
    std::uint64_t m_seekSerial = 0;
    float m_rate = 1.0f;
    float m_volume = 1.0f;
    bool m_paused = true;
    std::uint32_t m_segment = 0;
    mutable SongClock m_clock;
    // Only while the tempo is below 1; its input is decoded into m_stretchInput.
    std::unique_ptr<TimeStretch> m_stretch;
    std::vector<float> m_stretchInput;
    // The song frame each buffered frame of a stretched song lets the ear hear, by the buffer's
    // write index modulo BUFFER_FRAMES; m_stretchFrames takes what the stretcher says.
    std::vector<double> m_songFrameAt;
    std::vector<double> m_stretchFrames;
    double m_heardFurthest = 0;
    double m_lastStretchFrame = 0;
    // Where the cross-fade being written began; a fade longer than this is no fade.
    std::optional<std::uint64_t> m_fadeStart;
    // The song frame just before the fade, and the furthest heard then.
    double m_fadeFrom = 0;
    double m_heardAtFade = 0;
    static constexpr std::uint64_t MAX_FADE_FRAMES = 2048;
    // A copy fading in or out is heard while it makes up a tenth of the sound or more.
    static constexpr double AUDIBLE_SHARE = 0.1;
};

} // namespace Engine
