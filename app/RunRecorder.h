#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/FrameTimeSamples.h"
#include "app/LiveRun.h"
#include "app/RunReport.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Signal.h"

namespace Quillfen {

// Measures a run for its report: the scenes, the frame times, and the song run of the
// gameplay scene (its results, its allocations in steady play, and how far the song strays
// from the scroll). It listens for scene changes and samples the song run late in every
// frame, before a scene change can take the run away, from construction on, so it must be
// made after the engine was last reset; RecordFrame follows every stepped frame.
class RunRecorder {
  public:
    // Frames after play starts or resumes whose allocations are not counted: the song's
    // first decoding and the first tweens of a resumed run warm up there.
    static constexpr int WARM_UP_FRAMES = 10;

    RunRecorder();
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void RecordFrame();
    RunReport Report() const;

  private:
    void SampleRun();

    std::vector<int> m_scenes;
    FrameTimeSamples m_updateMs;
    FrameTimeSamples m_renderMs;
    FrameTimeSamples m_syncGapMs;
    Engine::Signal<>::Token m_sceneToken = 0;
    Engine::FrameLoop::SystemToken m_sampleToken = 0;
    // Screenshots taken up to the last recorded frame.
    std::uint64_t m_captures = 0;
    // Milliseconds from the process's start to the end of its first frame; -1 before it.
    double m_firstFrameMs = -1;

    LiveRun m_run;
    // The last song run as last sampled.
    RunReport m_song;
    bool m_sawRun = false;
    int m_playingFrames = 0;
    bool m_steadyFrame = false;
};

} // namespace Quillfen
