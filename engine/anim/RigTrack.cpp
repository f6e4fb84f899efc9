/*
 * Plays one animation at a time on a skeleton and hands over to queued ones as they finish. A
 * start resets the skeleton to its set-up pose and poses it at once; from then on Update advances
 * the time, emits completions and poses again. A serial number, raised by each start and clear,
 * lets Update notice that a listener changed what plays.
 */
#include "engine/anim/RigTrack.h"

#include <algorithm>

#include "engine/anim/Skeleton.h"

namespace Engine {

int RigTrack::Find(std::string_view name) const {
    const auto& data = m_skeleton.Data();
    return data ? data->FindAnimation(name) : -1;
}

bool RigTrack::SetAnimation(std::string_view name, bool loop) {
    const int animation = Find(name);
    if (animation < 0)
        return false;
    m_queue.clear();
    Start({animation, loop}, 0);
    return true;
}

bool RigTrack::AddAnimation(std::string_view name, bool loop) {
    const int animation = Find(name);
    if (animation < 0)
        return false;
    if (m_animation < 0 || m_complete)
        Start({animation, loop}, 0);
    else
        m_queue.push_back({animation, loop});
    return true;
}

void RigTrack::Clear() {
    m_animation = -1;
    m_complete = false;
    m_time = 0;
    m_queue.clear();
    ++m_serial;
}

const RigAnimation* RigTrack::Current() const {
    return m_animation < 0 ? nullptr : &m_skeleton.Data()->Animations[m_animation];
}

void RigTrack::Start(Queued entry, float time) {
    m_animation = entry.Animation;
    m_loop = entry.Loop;
    m_complete = false;
    m_time = time;
    ++m_serial;
    m_skeleton.SetToSetupPose();
    Apply();
}

void RigTrack::Update(float delta) {
    if (m_animation < 0 || m_complete)
        return;
    m_time += delta;
    for (int i = 0; i < MAX_COMPLETIONS_PER_UPDATE; ++i) {
        const RigAnimation& animation = *Current();
        if (m_time < animation.Duration)
            break;
        // Time past the end is carried over: with a duration of 1, a time of 0.9 and a delta of
        // 0.3, the 0.2 left becomes the next loop's time or the queued animation's start time.
        const float over = m_time - animation.Duration;
        if (m_loop) {
            m_time = animation.Duration > 0 ? over : 0;
        } else {
            m_time = animation.Duration;
            m_complete = true;
        }
        // A listener may start or clear an animation during Emit; going on after that would let
        // the queue override its choice.
        const std::uint64_t serial = m_serial;
        m_completed.Emit(animation.Name);
        if (m_serial != serial)
            return; // the listener started something else, already posed
        if (!m_queue.empty()) {
            const Queued next = m_queue.front();
            m_queue.erase(m_queue.begin());
            Start(next, over);
            continue;
        }
        // Held at its end, or a loop of no length: once per update is enough.
        if (m_complete || animation.Duration <= 0)
            break;
    }
    Apply();
}

void RigTrack::Apply() {
    if (const RigAnimation* animation = Current()) {
        // The time can lie past the duration here, when a long overshoot starts a short animation
        // or the completion cap ends the loop.
        const float time = std::min(m_time, animation->Duration);
        animation->Apply(time, m_skeleton.Data()->Parts, m_skeleton.Pose());
    }
}

} // namespace Engine
