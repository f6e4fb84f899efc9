#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/ChannelGroup.h"
#include "engine/audio/EventInstance.h"
#include "engine/audio/MixerClock.h"
#include "engine/audio/SimulatedDevice.h"
#include "engine/audio/VoicePool.h"

namespace Engine {

struct AudioEvent;
class SongSound;

enum class AudioMode { Device, Headless, Simulated };

// What plays the mix:
//   Device     the SDL audio device, on its own thread and clock;
//   Headless   no device: the frame clock pulls exactly its steps' worth of mix through
//              Pump, heard at once; for checking the mix itself;
//   Simulated  a modelled device (SimulatedDevice) on its own skewed clock, pulled through
//              Pump at virtual times between frames: what headless runs play on, so a run
//              is deterministic and its song clock is measured against a device's;
//   Silent     a window run with no usable device: mixed and thrown away on the real clock,
//              so songs and effects keep time as if heard.
enum class AudioBackend { None, Device, Headless, Silent, Simulated };

// The process-wide audio middleware: the mixer and its backend, channel groups, the
// master volume, and sound events by path from an event bank. Songs are SongSound objects
// made while it runs. Once started, it pumps itself from the frame loop (the Input phase),
// so only code that runs without a frame loop calls Pump. Main thread.
class AudioEngine {
  public:
    // Interleaved stereo at AudioFormat::SAMPLE_RATE, as mixed by a pumped backend.
    using Sink = std::function<void(const float* samples, std::size_t frames)>;

    // Starts audio, replacing a running backend. A device that cannot be opened gives the
    // silent backend, said once on stderr.
    static AudioBackend Init(AudioMode mode, const SimulatedDeviceSettings& simulated = {});
    // Stops audio: every voice ends and the bank is dropped. Sounds still held go quiet and
    // keep the position they were last given.
    static void Shutdown();
    static AudioBackend Backend();
    // What the sound comes out of, named so that a setting can be kept per output: the
    // device's driver and output name, else "simulated", "headless" or "silent"; empty
    // while audio is stopped.
    static std::string_view OutputName();

    // Once a frame, from the frame loop. Headless it mixes exactly `seconds` more, in
    // blocks: round(total seconds × SAMPLE_RATE) frames since Init in all. With a device or
    // the silent backend the real clock decides and `seconds` is not used. On every backend
    // it decodes ahead for the songs and frees what ended voices held.
    static void Pump(double seconds);
    // Receives each block the pumped backends mix; tests listen through it. May be empty.
    static void SetSink(Sink sink);
    // Frames mixed since Init.
    static std::uint64_t MixedFrames();

    // The monotonic clock the song clock runs on, in seconds: the real clock with a device
    // or the silent backend, the pumped time headless.
    static double ClockNow();
    // Where the mixer's records say the voice is heard now (see MixerClock::Heard).
    static HeardFrame Heard(VoiceHandle voice, std::uint32_t segment);
    // The simulated device while it is the backend, else null: tests and run reports read
    // what it really plays, and tests make it stall.
    static SimulatedDevice* Simulation();

    // The group of that name, created on first use. When all AudioFormat::MAX_GROUPS are
    // taken, the default group (logged once).
    static ChannelGroup GetChannelGroup(std::string_view name);
    // "Default": sound events, and sounds given no group.
    static ChannelGroup DefaultGroup();
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    // Replaces the event bank (see EventBank for its file). A file that cannot be read
    // leaves the current bank in force, logged, and returns false.
    static bool LoadBank(const std::filesystem::path& file);
    // The same, decoded on a worker thread so start-up goes on meanwhile; the bank is in force
    // once decoded, and anything that asks for an event before then waits for it.
    static void LoadBankInBackground(const std::filesystem::path& file);
    // Holds the sounds of these scenes (by the names the bank's events give) and of every
    // scene, letting go of the rest at once and decoding what is missing on a worker; an
    // event asked for before its worker is done waits for it. EventBank::ALL_SCENES holds
    // everything. A bank loaded later holds the same scenes.
    static void HoldScenes(std::vector<std::string> scenes);
    static const std::vector<std::string>& HeldScenes();
    // Whether the bank names the event, whether or not it is held for the current scenes.
    static bool HasEvent(std::string_view path);
    // Whether the event can play now.
    static bool IsEventHeld(std::string_view path);
    // Events asked for that the bank names but no held scene plays: each played nothing.
    static std::size_t UnheldEventRequests();
    // Plays the event once and forgets it, at `rate` (speed and pitch together: 2 is an
    // octave up and twice as fast). A path the bank does not have does nothing and is
    // logged once.
    static void PlayOneShot(std::string_view path, float rate = 1.0f);
    // The same, starting on the sample where a song plays a moment of it (SongSound::CueAt).
    static void PlayOneShot(std::string_view path, float rate, const VoiceCue& cue);
    // An instance of the event, not yet started; invalid (and logged once) for a path the
    // bank does not have.
    static EventInstance CreateInstance(std::string_view path);

    // Voices sounding or held (a song holds one for as long as it exists).
    static int LiveVoices();

  private:
    friend class SongSound;
    friend class EventInstance;

    static VoicePool& Voices();
    static ChannelGroup GroupAt(int index);
    static VoiceHandle StartEvent(const AudioEvent& event, float rate = 1.0f, const VoiceCue& cue = {});
    static void AddStream(SongSound* song);
    static void RemoveStream(SongSound* song);

    static void FeedStreams(std::size_t leadFrames);
    static void MixPumped(double seconds);
    static void PumpSimulated(double seconds);
    static double SilentElapsedSeconds();
    static void FallBackToSilent(std::string_view reason);
    static void MakeRoomInQueue();
};

} // namespace Engine
