#pragma once
#include <vector>

#include "app/FrameTimeSamples.h"
#include "app/RunReport.h"
#include "engine/core/Signal.h"

namespace Quillfen {

// Measures a run for its report. It listens for scene changes from construction on, so it
// must be made after the engine was last reset; RecordFrame follows every stepped frame.
class RunRecorder {
public:
    RunRecorder();
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void RecordFrame();
    RunReport Report() const;

private:
    std::vector<int> m_scenes;
    FrameTimeSamples m_updateMs;
    Engine::Signal<>::Token m_sceneToken = 0;
};

} // namespace Quillfen
