#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/audio/AudioFormat.h"

namespace Engine {

// One mix of one stream voice as the clock sees it: which output frames it filled and
// which song frames went into them. Output frames count every frame the mixer handed to
// its backend since it was reset; song frames are unwrapped within a seek segment, so a
// song that loops keeps counting past its length instead of wrapping.
struct ClockBlock {
    std::uint64_t OutputStart = 0;
    std::uint32_t Frames = 0;
    // The seek segment the song frames belong to (set by the main thread with each seek).
    std::uint32_t Segment = 0;
    double SongStart = 0;
    // Song frames per output frame in this block: 0 while paused, held or run dry.
    double Step = 0;
};

// Where a song is heard on the device, as the mixer's records tell it: the output frame the
// device plays now (frames handed out minus those still queued, interpolated by the time
// since the last callback) mapped through the blocks to a song frame.
struct HeardFrame {
    bool Valid = false;
    std::uint32_t Segment = 0;
    double SongFrame = 0;
    // Song frames per second of device time; 0 when the heard song holds still.
    double FramesPerSecond = 0;
    // The output frame heard, and where the newest kept block of the segment the reader
    // asked about starts (the end of what was handed out when the mixer has none yet).
    double OutputFrame = 0;
    double SegmentOutputStart = 0;
};

// What the mixer publishes at each backend callback, read by the main thread. The audio
// thread writes under a sequence counter (odd while writing); a reader retries until it
// copies one callback's values whole. Every field is atomic so a torn read is only ever a
// retry, never undefined.
class MixerClock {
  public:
    // Enough blocks to map the oldest frame still queued on a device back to the song.
    static constexpr std::size_t BLOCKS = 32;

    struct Stamp {
        // Monotonic seconds of the backend's clock when the callback ran.
        double Time = 0;
        // Output frames handed out up to the end of that callback.
        std::uint64_t OutputEnd = 0;
        // Of those, the frames not yet heard at that time (queued and in the output latency).
        std::uint64_t Queued = 0;
        bool Valid = false;
    };

    // Mixing thread.
    void BeginWrite() {
        m_sequence.store(m_sequence.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
    }
    void EndWrite() {
        m_sequence.store(m_sequence.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
    void WriteStamp(double time, std::uint64_t outputEnd, std::uint64_t queued);
    void WriteBlock(std::size_t voice, const ClockBlock& block);
    // A voice slot taken by a new voice forgets the blocks of the one before.
    void ClearVoice(std::size_t voice);
    void Clear();

    // Any thread. The heard song frame of a voice at `now` on the backend's clock; the
    // output frame where `segment` starts is looked up on the way.
    HeardFrame Heard(std::size_t voice, double now, double outputRate, std::uint32_t segment) const;
    // The song frame in the output frame `outputFrame`, from the blocks still kept: what a
    // device that knows which frame it plays hears. Invalid once the frame has left the
    // records or for a voice with none.
    HeardFrame SongFrameAt(std::size_t voice, double outputFrame, double outputRate) const;
    Stamp LastStamp() const;

  private:
    struct AtomicBlock {
        std::atomic<std::uint64_t> OutputStart{0};
        std::atomic<std::uint32_t> Frames{0};
        std::atomic<std::uint32_t> Segment{0};
        std::atomic<double> SongStart{0};
        std::atomic<double> Step{0};
    };
    struct VoiceBlocks {
        std::atomic<std::uint64_t> Written{0};
        std::array<AtomicBlock, BLOCKS> Ring;
    };
    struct Copy {
        Stamp StampCopy;
        std::size_t Count = 0;
        // Oldest first.
        std::array<ClockBlock, BLOCKS> Blocks;
    };

    bool Read(std::size_t voice, Copy& copy) const;
    static HeardFrame Map(const Copy& copy, double outputFrame, double outputRate);

    std::atomic<std::uint64_t> m_sequence{0};
    std::atomic<double> m_time{0};
    std::atomic<std::uint64_t> m_outputEnd{0};
    std::atomic<std::uint64_t> m_queued{0};
    std::atomic<bool> m_valid{false};
    std::array<VoiceBlocks, AudioFormat::MAX_VOICES> m_voices{};
};

} // namespace Engine
