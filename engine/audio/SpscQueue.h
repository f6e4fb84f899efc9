#pragma once
#include <array>
#include <atomic>
#include <cstddef>

namespace Engine {

// A fixed-size, lock-free queue between exactly one producer thread and one consumer
// thread. Neither side ever waits or allocates, so the audio callback can drain it.
template <class T, std::size_t CAPACITY> class SpscQueue {
    static_assert(CAPACITY > 0 && (CAPACITY & (CAPACITY - 1)) == 0, "capacity must be a power of two");

  public:
    // Producer only. False when the queue is full.
    bool TryPush(const T& item) {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        if (head - m_tail.load(std::memory_order_acquire) == CAPACITY)
            return false;
        m_items[head & MASK] = item;
        m_head.store(head + 1, std::memory_order_release);
        return true;
    }

    // Producer only.
    bool Full() const {
        return m_head.load(std::memory_order_relaxed) - m_tail.load(std::memory_order_acquire) == CAPACITY;
    }

    // Consumer only. False when the queue is empty.
    bool TryPop(T& out) {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail == m_head.load(std::memory_order_acquire))
            return false;
        out = m_items[tail & MASK];
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Only while neither side is running.
    void Clear() { m_tail.store(m_head.load(std::memory_order_relaxed), std::memory_order_relaxed); }

  private:
    static constexpr std::size_t MASK = CAPACITY - 1;
    std::array<T, CAPACITY> m_items{};
    alignas(64) std::atomic<std::size_t> m_head{0};
    alignas(64) std::atomic<std::size_t> m_tail{0};
};

} // namespace Engine
