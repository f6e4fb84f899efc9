#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"

namespace Engine {

class Skeleton;
struct RigAnimation;

// Track 0 of a rig: the animation that poses its skeleton, and the ones queued after it.
// There is no blending between animations: starting one puts the skeleton in its set-up
// pose first, so nothing the previous animation keyed is left behind.
//
// Completed is emitted with the animation's name each time a looping animation finishes a
// loop and once when a non-looping one reaches its end (which it then holds). A listener may
// start another animation from inside the notification.
class RigTrack {
  public:
    using CompletedSignal = Signal<const std::string&>;

    explicit RigTrack(Skeleton& skeleton) : m_skeleton(skeleton) {}
    RigTrack(const RigTrack&) = delete;
    RigTrack& operator=(const RigTrack&) = delete;

    // Plays the animation from its start, dropping the queue. Returns false, changing
    // nothing, when the skeleton's rig has no animation of that name.
    bool SetAnimation(std::string_view name, bool loop);
    // Plays it once the current animation completes (its current loop, for a looping one),
    // or at once when nothing plays or the current one has ended.
    bool AddAnimation(std::string_view name, bool loop);
    // Stops playing and forgets the queue; the pose stays as it is.
    void Clear();

    // Advances by `delta` seconds, notifying completions and starting queued animations,
    // then poses the skeleton.
    void Update(float delta);
    // Poses the skeleton at the current time without advancing.
    void Apply();

    // Null when nothing plays.
    const RigAnimation* Current() const;
    // Seconds into the current play (or loop) of the current animation.
    float Time() const { return m_time; }
    bool Loop() const { return m_loop; }
    // A non-looping animation that has reached its end.
    bool IsComplete() const { return m_complete; }

    CompletedSignal& Completed() { return m_completed; }

  private:
    struct Queued {
        int Animation;
        bool Loop;
    };
    // More completions than this in one update (a tiny loop and a long frame) are dropped.
    static constexpr int MAX_COMPLETIONS_PER_UPDATE = 16;

    int Find(std::string_view name) const;
    void Start(Queued entry, float time);

    Skeleton& m_skeleton;
    int m_animation = -1;
    bool m_loop = false;
    bool m_complete = false;
    float m_time = 0;
    // Changes whenever another animation starts, so a notification can tell that its
    // listener switched animations.
    std::uint64_t m_serial = 0;
    std::vector<Queued> m_queue;
    CompletedSignal m_completed;
};

} // namespace Engine
