#include "engine/audio/AudioEngine.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/EventBank.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SongSound.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ThreadPriority.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The silent backend mixes at most this much in one pump: after a long stall (a debugger,
// a suspended machine) it skips ahead rather than catching up, as a device would.
constexpr double MAX_SILENT_STEP = 0.25;
// How long a full command queue may wait for the device before it counts as gone.
constexpr auto MAX_QUEUE_WAIT = std::chrono::milliseconds(250);
constexpr int DEFAULT_GROUP = 0;

struct EngineState {
    Mixer mixer;
    VoicePool voices{mixer};
    AudioDevice device;
    AudioBackend backend = AudioBackend::None;
    std::array<std::string, AudioFormat::MAX_GROUPS> groupNames;
    int groupCount = 1;
    bool reportedGroupsFull = false;
    EventBank bank;
    // A bank a worker is decoding, and the reason when it could not.
    std::future<std::pair<std::optional<EventBank>, std::string>> pendingBank;
    std::filesystem::path pendingBankFile;
    // The scenes whose events are held, and the events of theirs a worker is decoding.
    std::vector<std::string> heldScenes;
    std::future<EventBank::Decoded> pendingSounds;
    std::vector<std::string> pendingSoundPaths;
    std::vector<SongSound*> streams;
    std::array<float, AudioFormat::BLOCK_FRAMES * AudioFormat::CHANNELS> block{};
    AudioEngine::Sink sink;
    double pumpedSeconds = 0;
    std::uint64_t mixedFrames = 0;
    SteadyClock::time_point lastSilentPump;
    SteadyClock::time_point epoch = SteadyClock::now();
    SimulatedDevice simulated;
    double simulatedSeconds = 0;
    FrameLoop::SystemToken system = 0;

    EngineState() {
        groupNames[DEFAULT_GROUP] = "Default";
        streams.reserve(8);
    }
};

EngineState& State() {
    static EngineState state;
    return state;
}

// Puts a bank decoded on a worker in force, waiting for it if it is not done yet.
void AdoptPendingSounds(EngineState& s) {
    if (!s.pendingSounds.valid())
        return;
    s.bank.Adopt(s.pendingSounds.get());
    s.pendingSoundPaths.clear();
}

// Decoding a scene's sounds allocates on the worker that decodes them, and letting a scene's
// sounds go frees a few megabytes in the middle of the heap; both go back to the system here
// rather than staying in the process's footprint.
void ReturnFreedMemory() {
    malloc_trim(0);
}

// Lets go of the sounds no held scene plays, and starts a worker decoding those they play.
void HoldSceneSounds(EngineState& s) {
    AdoptPendingSounds(s);
    s.bank.Release(s.heldScenes);
    ReturnFreedMemory();
    EventBank::Pending missing = s.bank.Missing(s.heldScenes);
    if (missing.empty())
        return;
    for (const auto& [path, record] : missing)
        s.pendingSoundPaths.push_back(path);
    s.pendingSounds =
        std::async(std::launch::async, [folder = s.bank.Folder(), missing = std::move(missing)] {
            LowerThisThreadPriority();
            EventBank::Decoded decoded = EventBank::Decode(folder, missing);
            ReturnFreedMemory();
            return decoded;
        });
}

void AdoptPendingBank(EngineState& s) {
    if (!s.pendingBank.valid())
        return;
    auto [bank, error] = s.pendingBank.get();
    if (bank) {
        AdoptPendingSounds(s);
        s.bank = std::move(*bank);
        HoldSceneSounds(s);
    } else {
        Log::Error("audio: event bank " + s.pendingBankFile.string() + " not loaded: " + error);
    }
}

// Before an event is looked up: the bank in force, and the event's sounds if a worker is
// still decoding them (waiting for it); sounds done meanwhile are taken in without waiting.
void SettleBankFor(EngineState& s, std::string_view path) {
    AdoptPendingBank(s);
    if (!s.pendingSounds.valid())
        return;
    if (std::find(s.pendingSoundPaths.begin(), s.pendingSoundPaths.end(), path) !=
            s.pendingSoundPaths.end() ||
        s.pendingSounds.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        AdoptPendingSounds(s);
}

} // namespace

AudioBackend AudioEngine::Init(AudioMode mode, const SimulatedDeviceSettings& simulated) {
    Shutdown();
    auto& s = State();
    s.voices.Reset();
    s.voices.SetQueueFullHandler(MakeRoomInQueue);
    s.pumpedSeconds = 0;
    s.mixedFrames = 0;
    s.simulatedSeconds = 0;
    s.epoch = SteadyClock::now();
    if (mode == AudioMode::Headless) {
        s.backend = AudioBackend::Headless;
    } else if (mode == AudioMode::Simulated) {
        s.simulated.Start(s.mixer, simulated, 0.0);
        s.backend = AudioBackend::Simulated;
    } else if (std::string error; s.device.Open(s.mixer, s.epoch, error)) {
        s.backend = AudioBackend::Device;
    } else {
        FallBackToSilent("no usable audio device (" + error + ")");
    }
    s.system = FrameLoop::AddSystem(FramePhase::Input, [] { Pump(Time::UnscaledDeltaTime()); });
    return s.backend;
}

void AudioEngine::Shutdown() {
    auto& s = State();
    if (s.backend == AudioBackend::None)
        return;
    FrameLoop::RemoveSystem(FramePhase::Input, s.system);
    s.device.Close();
    s.voices.Reset();
    AdoptPendingBank(s);
    AdoptPendingSounds(s);
    s.bank = EventBank{};
    s.heldScenes.clear();
    s.sink = nullptr;
    s.streams.clear();
    std::fill(s.groupNames.begin() + 1, s.groupNames.end(), std::string());
    s.groupCount = 1;
    s.reportedGroupsFull = false;
    s.backend = AudioBackend::None;
}

AudioBackend AudioEngine::Backend() {
    return State().backend;
}

std::string_view AudioEngine::OutputName() {
    auto& s = State();
    switch (s.backend) {
    case AudioBackend::Device:
        return s.device.Name();
    case AudioBackend::Simulated:
        return "simulated";
    case AudioBackend::Headless:
        return "headless";
    case AudioBackend::Silent:
        return "silent";
    case AudioBackend::None:
        break;
    }
    return {};
}

void AudioEngine::Pump(double seconds) {
    auto& s = State();
    switch (s.backend) {
    case AudioBackend::None:
        return;
    case AudioBackend::Headless:
        MixPumped(seconds);
        break;
    case AudioBackend::Simulated:
        PumpSimulated(seconds);
        break;
    case AudioBackend::Silent:
        MixPumped(SilentElapsedSeconds());
        break;
    case AudioBackend::Device:
        if (s.device.IsLost())
            FallBackToSilent("the audio device was lost");
        else
            FeedStreams(SongSound::DEVICE_LEAD_FRAMES);
        break;
    }
    s.voices.Collect();
}

void AudioEngine::MixPumped(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds))
        return;
    auto& s = State();
    s.pumpedSeconds += seconds;
    const auto target = static_cast<std::uint64_t>(std::llround(s.pumpedSeconds * AudioFormat::SAMPLE_RATE));
    const bool silent = s.backend == AudioBackend::Silent;
    const double now = ClockNow();
    while (s.mixedFrames < target) {
        const int frames =
            static_cast<int>(std::min<std::uint64_t>(AudioFormat::BLOCK_FRAMES, target - s.mixedFrames));
        FeedStreams(SongSound::PUMPED_LEAD_FRAMES);
        // Headless every block is heard the moment it is mixed. The silent backend mixes a
        // pump's worth at once and "plays" it until the next pump.
        const std::uint64_t end = s.mixedFrames + static_cast<std::uint64_t>(frames);
        const double time = silent ? now : static_cast<double>(end) / AudioFormat::SAMPLE_RATE;
        const std::uint64_t queued = silent ? target - s.mixedFrames : 0;
        s.mixer.Mix(s.block.data(), frames, time, queued);
        if (s.sink)
            s.sink(s.block.data(), static_cast<std::size_t>(frames));
        s.mixedFrames += static_cast<std::uint64_t>(frames);
    }
}

void AudioEngine::PumpSimulated(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds))
        return;
    auto& s = State();
    s.simulatedSeconds += seconds;
    s.simulated.AdvanceTo(
        s.simulatedSeconds, [] { FeedStreams(SongSound::PUMPED_LEAD_FRAMES); },
        [&s](const float* samples, std::size_t frames) {
            if (s.sink)
                s.sink(samples, frames);
        });
    s.mixedFrames = s.mixer.OutputFrames();
}

double AudioEngine::ClockNow() {
    auto& s = State();
    switch (s.backend) {
    case AudioBackend::Headless:
        return s.pumpedSeconds;
    case AudioBackend::Simulated:
        return s.simulatedSeconds;
    default:
        return std::chrono::duration<double>(SteadyClock::now() - s.epoch).count();
    }
}

HeardFrame AudioEngine::Heard(VoiceHandle voice, std::uint32_t segment) {
    auto& s = State();
    if (s.backend == AudioBackend::None || !s.voices.IsLive(voice))
        return {};
    return s.mixer.Clock().Heard(voice.Index, ClockNow(), AudioFormat::SAMPLE_RATE, segment);
}

SimulatedDevice* AudioEngine::Simulation() {
    auto& s = State();
    return s.backend == AudioBackend::Simulated ? &s.simulated : nullptr;
}

double AudioEngine::SilentElapsedSeconds() {
    auto& s = State();
    const auto now = SteadyClock::now();
    const double elapsed = std::chrono::duration<double>(now - s.lastSilentPump).count();
    // The clock moves on by the whole gap even when the result is capped: after a 2 s stall 0.25 s
    // is mixed and the other 1.75 s are never made up.
    s.lastSilentPump = now;
    return std::min(elapsed, MAX_SILENT_STEP);
}

void AudioEngine::FallBackToSilent(std::string_view reason) {
    auto& s = State();
    // After this the audio thread has left the mixer, so the main thread may mix.
    s.device.Close();
    s.backend = AudioBackend::Silent;
    // Starts the silent clock here, so the first silent pump counts only the time since the
    // switch.
    s.lastSilentPump = SteadyClock::now();
    Log::Error("audio: " + std::string(reason) + "; playing silently on the real clock");
}

void AudioEngine::MakeRoomInQueue() {
    auto& s = State();
    if (s.backend == AudioBackend::Device) {
        // The audio thread empties the queue at every block; give it a moment.
        const auto deadline = SteadyClock::now() + MAX_QUEUE_WAIT;
        while (!s.device.IsLost() && SteadyClock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!s.mixer.QueueFull())
                return;
        }
        FallBackToSilent("the audio device stopped taking sound");
    }
    // Nothing else mixes now, so the commands can be applied here.
    s.mixer.ApplyCommands();
}

void AudioEngine::SetSink(Sink sink) {
    State().sink = std::move(sink);
}
std::uint64_t AudioEngine::MixedFrames() {
    return State().mixedFrames;
}

ChannelGroup AudioEngine::GetChannelGroup(std::string_view name) {
    auto& s = State();
    for (int i = 0; i < s.groupCount; ++i)
        if (s.groupNames[static_cast<std::size_t>(i)] == name)
            return GroupAt(i);
    if (s.groupCount == AudioFormat::MAX_GROUPS) {
        if (!s.reportedGroupsFull) {
            s.reportedGroupsFull = true;
            Log::Warn("audio: no room for channel group \"" + std::string(name) +
                      "\"; using the default group");
        }
        return DefaultGroup();
    }
    const int index = s.groupCount++;
    s.groupNames[static_cast<std::size_t>(index)] = name;
    return GroupAt(index);
}

ChannelGroup AudioEngine::DefaultGroup() {
    return GroupAt(DEFAULT_GROUP);
}

ChannelGroup AudioEngine::GroupAt(int index) {
    auto& s = State();
    return ChannelGroup(index, &s.mixer.Group(index), &s.groupNames[static_cast<std::size_t>(index)]);
}

void AudioEngine::SetMasterVolume(float volume) {
    State().mixer.SetMasterVolume(AudioFormat::ClampVolume(volume));
}
float AudioEngine::MasterVolume() {
    return State().mixer.MasterVolume();
}

bool AudioEngine::LoadBank(const std::filesystem::path& file) {
    auto& s = State();
    AdoptPendingBank(s);
    std::string error;
    std::optional<EventBank> bank = EventBank::Load(file, error);
    if (!bank) {
        Log::Error("audio: event bank " + file.string() + " not loaded: " + error);
        return false;
    }
    // Voices still playing the old bank's clips keep them alive until they end.
    AdoptPendingSounds(s);
    s.bank = std::move(*bank);
    s.bank.HoldScenes(s.heldScenes);
    return true;
}

void AudioEngine::HoldScenes(std::vector<std::string> scenes) {
    auto& s = State();
    s.heldScenes = std::move(scenes);
    // A bank still loading starts on these scenes once it is in.
    if (s.pendingBank.valid() && s.pendingBank.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    AdoptPendingBank(s);
    HoldSceneSounds(s);
}

const std::vector<std::string>& AudioEngine::HeldScenes() {
    return State().heldScenes;
}

std::size_t AudioEngine::UnheldEventRequests() {
    auto& s = State();
    AdoptPendingBank(s);
    return s.bank.UnheldRequests();
}

void AudioEngine::LoadBankInBackground(const std::filesystem::path& file) {
    auto& s = State();
    AdoptPendingBank(s);
    s.pendingBankFile = file;
    s.pendingBank = std::async(std::launch::async, [file] {
        LowerThisThreadPriority();
        std::pair<std::optional<EventBank>, std::string> loaded;
        loaded.first = EventBank::Load(file, loaded.second);
        return loaded;
    });
}

bool AudioEngine::HasEvent(std::string_view path) {
    auto& s = State();
    AdoptPendingBank(s);
    return s.bank.Contains(path);
}

bool AudioEngine::IsEventHeld(std::string_view path) {
    auto& s = State();
    SettleBankFor(s, path);
    return s.bank.IsHeld(path);
}

void AudioEngine::PlayOneShot(std::string_view path, float rate) {
    PlayOneShot(path, rate, VoiceCue{});
}

void AudioEngine::PlayOneShot(std::string_view path, float rate, const VoiceCue& cue) {
    auto& s = State();
    if (s.backend == AudioBackend::None)
        return;
    SettleBankFor(s, path);
    if (const auto event = s.bank.Find(path))
        StartEvent(*event, rate, cue);
}

EventInstance AudioEngine::CreateInstance(std::string_view path) {
    auto& s = State();
    if (s.backend == AudioBackend::None)
        return {};
    SettleBankFor(s, path);
    if (auto event = s.bank.Find(path))
        return EventInstance(std::move(event));
    return {};
}

int AudioEngine::LiveVoices() {
    return State().voices.LiveCount();
}

VoicePool& AudioEngine::Voices() {
    return State().voices;
}

VoiceHandle AudioEngine::StartEvent(const AudioEvent& event, float rate, const VoiceCue& cue) {
    auto& s = State();
    if (s.backend == AudioBackend::None || event.Clips.empty())
        return {};
    // A single clip takes no draw, so adding an event to the bank never shifts the run's
    // random sequence.
    const std::size_t count = event.Clips.size();
    const auto pick = count > 1 ? static_cast<std::size_t>(Random::Range(0, static_cast<int>(count))) : 0;
    const std::shared_ptr<const AudioClip>& clip = event.Clips[pick];
    VoiceSource source;
    source.ClipSamples = clip->Samples();
    source.ClipFrames = clip->FrameCount();
    source.ClipChannels = clip->Channels();
    source.SampleRate = clip->SampleRate();
    VoiceSettings settings;
    settings.Group = DEFAULT_GROUP;
    settings.Volume = event.Volume;
    if (std::isfinite(rate) && rate > 0.0f)
        settings.Rate = rate;
    settings.Cue = cue;
    return s.voices.Start(source, settings, clip);
}

void AudioEngine::AddStream(SongSound* song) {
    State().streams.push_back(song);
}
void AudioEngine::RemoveStream(SongSound* song) {
    std::erase(State().streams, song);
}

void AudioEngine::FeedStreams(std::size_t leadFrames) {
    for (SongSound* song : State().streams)
        song->Feed(leadFrames);
}

} // namespace Engine
