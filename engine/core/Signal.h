#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// A list of callbacks that can be connected and disconnected by token. Emitting walks a
// copy-free index loop, so a slot may disconnect itself or others while being called.
template <class... Args> class Signal {
  public:
    using Slot = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Connect(Slot slot) {
        m_slots.push_back({++m_nextToken, std::move(slot)});
        return m_nextToken;
    }
    void Disconnect(Token token) {
        for (auto& s : m_slots)
            if (s.token == token)
                s.token = 0;
        m_dirty = true;
        if (m_depth == 0)
            Compact();
    }
    void Emit(Args... args) {
        ++m_depth;
        for (size_t i = 0, n = m_slots.size(); i < n && i < m_slots.size(); ++i)
            if (m_slots[i].token != 0 && m_slots[i].slot)
                m_slots[i].slot(args...);
        if (--m_depth == 0 && m_dirty)
            Compact();
    }
    void Clear() { m_slots.clear(); }
    bool Empty() const { return m_slots.empty(); }

  private:
    struct Entry {
        Token token;
        Slot slot;
    };
    void Compact() {
        std::erase_if(m_slots, [](const Entry& e) { return e.token == 0; });
        m_dirty = false;
    }
    std::vector<Entry> m_slots;
    Token m_nextToken = 0;
    int m_depth = 0;
    bool m_dirty = false;
};

} // namespace Engine
