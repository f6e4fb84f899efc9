#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/MixerCommand.h"

namespace Engine {

class Mixer;

// A voice as the main thread holds it. The generation tells one use of a slot from the
// next, so a handle kept after its sound ended never touches the sound now in that slot.
struct VoiceHandle {
    std::uint16_t Index = 0;
    std::uint32_t Generation = 0;
    explicit operator bool() const { return Generation != 0; }
};

// The main thread's side of the mixer: hands out voice slots, sends the mixer its
// commands, and keeps what a voice plays alive until the mixer can no longer read it (a
// voice that was stopped: until the mixer applied the stop; one that ended: at once).
// Nothing is freed on the mixing thread.
class VoicePool {
  public:
    explicit VoicePool(Mixer& mixer);

    // Called when the mixer's queue is full. It must make room: run the queued commands
    // where nothing else mixes, or wait for the thread that does. Without one the pool
    // yields until room appears.
    void SetQueueFullHandler(std::function<void()> handler) { m_onQueueFull = std::move(handler); }

    // An invalid handle when every slot is busy (logged once).
    VoiceHandle Start(const VoiceSource& source, const VoiceSettings& settings,
                      std::shared_ptr<const void> keepAlive);
    // At once; the handle is cleared.
    void Stop(VoiceHandle& voice);
    void SetPaused(VoiceHandle voice, bool paused);
    void SetVolume(VoiceHandle voice, float volume);
    void SetRate(VoiceHandle voice, float rate);
    // The stream's decoder jumped to `frame` when it had written up to `streamIndex`; the
    // song clock counts what follows as `segment`.
    void SeekStream(VoiceHandle voice, std::uint64_t streamIndex, std::uint64_t frame, std::uint32_t segment);

    // The voice is still in its slot and has not played to its end.
    bool IsLive(VoiceHandle voice) const;
    // In source frames, as of the last mix.
    double Position(VoiceHandle voice) const;
    // The serial of the last command sent, and whether the mixer has applied a given one.
    std::uint64_t LastSerial() const { return m_lastSerial; }
    bool IsApplied(std::uint64_t serial) const;
    int LiveCount() const;

    // Frees the slots of voices that ended and what stopped voices no longer need.
    void Collect();
    // Only while nothing mixes: frees every slot and everything kept alive, and resets the
    // mixer. Generations and serials keep counting, so old handles stay stale.
    void Reset();

  private:
    struct Slot {
        std::uint32_t Generation = 0; // 0: free
        std::shared_ptr<const void> KeepAlive;
    };
    struct Retired {
        std::uint64_t Serial;
        std::shared_ptr<const void> Resource;
    };

    const Slot* Find(VoiceHandle voice) const;
    bool Ended(std::size_t index) const;
    // Sends a command for a voice that is still in its slot; waits for room when the queue is full.
    void Send(VoiceHandle voice, MixerCommand command);

    Mixer& m_mixer;
    std::function<void()> m_onQueueFull;
    std::array<Slot, AudioFormat::MAX_VOICES> m_slots{};
    std::vector<Retired> m_retired;
    std::size_t m_cursor = 0;
    std::uint32_t m_lastGeneration = 0;
    std::uint64_t m_lastSerial = 0;
    bool m_reportedFull = false;
};

} // namespace Engine
