#include "app/RunRecorder.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"

namespace Quillfen {

RunRecorder::RunRecorder() {
    m_sceneToken = Engine::SceneManager::ActiveSceneChanged().Connect(
        [this](int, Engine::Scene& scene) { m_scenes.push_back(scene.BuildIndex()); });
}

RunRecorder::~RunRecorder() { Engine::SceneManager::ActiveSceneChanged().Disconnect(m_sceneToken); }

void RunRecorder::RecordFrame() { m_updateMs.Add(Engine::FrameLoop::LastUpdateMs()); }

RunReport RunRecorder::Report() const {
    RunReport report;
    report.Scenes = m_scenes;
    report.Frames = static_cast<std::int64_t>(m_updateMs.Count());
    report.UpdateMs = m_updateMs.Summarize();
    return report;
}

} // namespace Quillfen
