/*
 * Producer side of the ring: WritableSpan lends out free frames, the caller fills them, and
 * CommitWrite makes them visible to the consumer. The indices are masked only to address memory,
 * so their difference is the fill level.
 */
#include "engine/audio/StreamBuffer.h"

#include <algorithm>
#include <bit>

namespace Engine {

StreamBuffer::StreamBuffer(std::size_t capacityFrames)
    : m_capacity(std::bit_ceil(std::max<std::size_t>(capacityFrames, 2))), m_mask(m_capacity - 1),
      m_samples(std::make_unique_for_overwrite<float[]>(m_capacity * 2)) {}

std::span<float> StreamBuffer::WritableSpan(std::size_t maxFrames) {
    const std::uint64_t write = m_write.load(std::memory_order_relaxed);
    const std::uint64_t read = m_read.load(std::memory_order_acquire);
    const std::size_t free = m_capacity - static_cast<std::size_t>(write - read);
    const std::size_t offset = static_cast<std::size_t>(write & m_mask);
    // Stops at the ring's end to stay contiguous: with capacity 8, write 14 and read 10, four
    // frames are free but only two are returned.
    const std::size_t frames = std::min({free, maxFrames, m_capacity - offset});
    return {m_samples.get() + offset * 2, frames * 2};
}

void StreamBuffer::CommitWrite(std::size_t frames) {
    // The release pairs with the acquire in AvailableFrom, so the samples are visible before the
    // index that covers them.
    m_write.store(m_write.load(std::memory_order_relaxed) + frames, std::memory_order_release);
}

std::size_t StreamBuffer::BufferedSince(std::uint64_t from) const {
    const std::uint64_t read = std::max(m_read.load(std::memory_order_acquire), from);
    const std::uint64_t write = m_write.load(std::memory_order_relaxed);
    return write > read ? static_cast<std::size_t>(write - read) : 0;
}

} // namespace Engine
