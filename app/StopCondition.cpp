/*
 * Decides when a run ends, from a target scene, a clock limit or both. The constructor sorts the
 * target into index or name and subscribes to scene changes. The callback latches a match for good
 * and notes the frame of every change, which Reached compares with the current frame count.
 */
#include "app/StopCondition.h"

#include <charconv>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Quillfen {
namespace {

// Frame steps add up with rounding error (a hundred steps of 0.01 s are not exactly 1 s), so
// the clock counts as having reached S when it is this close below it.
constexpr double CLOCK_TOLERANCE = 1e-9;

} // namespace

StopCondition::StopCondition(std::string until, std::optional<double> seconds)
    : m_until(std::move(until)), m_seconds(seconds) {
    int index = 0;
    const char* end = m_until.data() + m_until.size();
    // The whole text must parse: "12" selects build index 12, while "12b" stops short of the end
    // and stays a scene name.
    if (auto [ptr, error] = std::from_chars(m_until.data(), end, index);
        !m_until.empty() && error == std::errc{} && ptr == end)
        m_untilIndex = index;
    m_sceneToken = Engine::SceneManager::ActiveSceneChanged().Connect([this](int, Engine::Scene& scene) {
        m_sceneChangeFrame = Engine::Time::FrameCount();
        if (!m_until.empty() && Matches(scene.BuildIndex(), scene.Name()))
            m_untilReached = true;
    });
}

// The callback captures `this`, so it must be disconnected before the object goes.
StopCondition::~StopCondition() {
    if (m_sceneToken)
        Engine::SceneManager::ActiveSceneChanged().Disconnect(m_sceneToken);
}

bool StopCondition::Validate(std::string& error) const {
    if (m_until.empty())
        return true;
    const bool known = m_untilIndex ? Engine::SceneManager::IsRegistered(*m_untilIndex)
                                    : Engine::SceneManager::BuildIndexOf(m_until) >= 0;
    if (!known)
        error = "--until " + m_until + ": no scene with that " + (m_untilIndex ? "build index" : "name");
    return known;
}

bool StopCondition::Reached() const {
    if (m_untilReached && ActiveSceneHasRun())
        return true;
    return m_seconds && Engine::Time::UnscaledTime() >= *m_seconds - CLOCK_TOLERANCE;
}

bool StopCondition::ActiveSceneHasRun() const {
    // Strictly greater: after a change at frame count 7, this turns true at 8.
    return Engine::Time::FrameCount() > m_sceneChangeFrame;
}

bool StopCondition::Matches(int buildIndex, const std::string& name) const {
    return m_untilIndex ? buildIndex == *m_untilIndex : name == m_until;
}

} // namespace Quillfen
