#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace Engine {

// A ring of interleaved stereo frames between a decoder (the producer, on the main thread)
// and the mixer (the consumer). Both indices count frames since the start and only grow;
// the producer never overwrites a frame the consumer has not passed.
class StreamBuffer {
  public:
    // The capacity is rounded up to a power of two.
    explicit StreamBuffer(std::size_t capacityFrames);

    std::size_t Capacity() const { return m_capacity; }

    // Producer. The free frames from the write index up to the end of the ring or
    // maxFrames, whichever comes first; fill them and commit how many were written.
    std::span<float> WritableSpan(std::size_t maxFrames);
    void CommitWrite(std::size_t frames);
    std::uint64_t WriteIndex() const { return m_write.load(std::memory_order_relaxed); }
    // Frames written and not yet passed by the consumer, counted from `from` when the
    // consumer has not caught up with it (the frames before it are stale).
    std::size_t BufferedSince(std::uint64_t from) const;

    // Consumer.
    std::uint64_t ReadIndex() const { return m_read.load(std::memory_order_relaxed); }
    std::size_t AvailableFrom(std::uint64_t readIndex) const {
        return static_cast<std::size_t>(m_write.load(std::memory_order_acquire) - readIndex);
    }
    const float* Frame(std::uint64_t index) const { return &m_samples[(index & m_mask) * 2]; }
    void SetReadIndex(std::uint64_t index) { m_read.store(index, std::memory_order_release); }

  private:
    std::size_t m_capacity;
    std::uint64_t m_mask;
    // Left uninitialised: the consumer only ever reads frames the producer wrote.
    std::unique_ptr<float[]> m_samples;
    alignas(64) std::atomic<std::uint64_t> m_write{0};
    alignas(64) std::atomic<std::uint64_t> m_read{0};
};

} // namespace Engine
