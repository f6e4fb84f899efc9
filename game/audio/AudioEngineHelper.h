#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioBytes.h"
#include "engine/audio/ChannelGroup.h"
#include "engine/audio/SongSound.h"

namespace Quillfen::Purrvale {

// The song player: the one song sound of the game and the channel group it plays in.
// Loading a song replaces the one before it. Positions are milliseconds. Main thread.
class AudioEngineHelper {
  public:
    static constexpr const char* CHANNEL_GROUP_NAME = "UploaderPlayback";
    // A song this close to its end counts as ended.
    static constexpr std::int64_t END_MARGIN_MS = 200;

    // Length of the loaded song in milliseconds; 0 with no song.
    std::uint32_t SoundLength = 0;
    // Whether the song was last told to run (not paused, not stopped).
    bool IsPlaying = false;

    // Takes the song channel group.
    void Initialize();

    // Releases the current song and opens the new one, waiting at 0 ms, paused as asked.
    // False, with the reason, when the audio cannot be opened (missing, empty, cut short in
    // its headers, not Ogg Vorbis): the player is then left without a song.
    bool LoadSound(const std::filesystem::path& clipPath, bool paused, std::string& error);
    // The same from bytes held in memory. The sound starts paused whatever `paused` says;
    // only IsPlaying takes it.
    bool LoadSound(Engine::AudioBytes bytes, bool paused, std::string& error);
    bool HasSound() const { return m_sound != nullptr; }

    // Jumps to `sample` ms and plays.
    void PlaySound(std::uint32_t sample);
    void Resume(std::uint32_t sample);
    // Pauses or continues where the song is.
    void SetPaused(bool paused);
    // Back to 0 ms, paused.
    void Stop();
    // True, pausing the song, once it is less than END_MARGIN_MS from its end.
    bool IsEndSong();
    float CurrentSongPosition() const;
    // The song clock: where the song is heard now, in ms, monotonic from one start or seek
    // to the next and counted on past the end if it loops (Engine::SongSound::HeardMs).
    double HeardSongPosition() const;
    // Where a sound starts to be heard with the song at `heardMs` (Engine::SongSound::CueAt);
    // no cue without a song.
    Engine::VoiceCue CueAt(double heardMs) const;
    // What a simulated device really plays now, for run reports; false otherwise.
    bool DeviceHeardSongPosition(double& ms) const;
    float Rate() const { return m_sound ? m_sound->Rate() : 1.0f; }
    // Speed and pitch together.
    void ChangeSpeed(float factor);
    // Speed with the pitch kept (0.5..1), for practice.
    void ChangeTempo(float tempo);
    float Tempo() const { return m_sound ? m_sound->Tempo() : 1.0f; }
    Engine::ChannelGroup GetChannelGroup() const { return m_channelGroup; }
    void Release();

  private:
    bool TakeSound(Engine::SongSound::CreateResult created, bool paused, std::string& error);

    Engine::ChannelGroup m_channelGroup;
    std::unique_ptr<Engine::SongSound> m_sound;
};

} // namespace Quillfen::Purrvale
