#pragma once
#include <cstddef>
#include <vector>

namespace Engine {

class Behaviour;

// The behaviours that are active and enabled, in the order they became so. The frame loop
// walks it for Start/Update/LateUpdate; removal leaves a hole that is compacted after the
// walk, so behaviours may come and go while it runs.
class BehaviourRegistry {
  public:
    static void Add(Behaviour* b);
    static void Remove(Behaviour* b);
    static std::size_t Size() { return Items().size(); }
    static Behaviour* At(std::size_t i) { return Items()[i]; }
    static void Compact();
    static std::vector<Behaviour*>& Items();
};

} // namespace Engine
