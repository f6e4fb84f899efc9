#pragma once
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "game/records/ReplayDataModel.h"

namespace Quillfen::Purrvale::Mewtune {

// Records a run of the player's as it is played, wherever its input comes from (the
// window, a controller, the bot, a script): every piece of input the frames take in, each
// frame's step and each song clock reading the scroll takes. It writes nothing until the
// run ends; during play it only appends to buffers reserved for the whole song, so it adds
// no allocation to a frame.
//
// Recording starts with the frame after Begin, the first frame of the run's scene.
class ReplayRecorder {
  public:
    ReplayRecorder() = default;
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // `songSeconds` sizes the buffers: the song at up to MAX_FPS frames a second, and
    // SLACK_SECONDS more for misses, continues and the end.
    void Begin(double songSeconds);
    bool IsRecording() const { return m_recording; }
    // What the run starts from; the run fills it in before its first frame.
    ReplayDataModel& Replay() { return m_replay; }
    void RecordClock(double chartTime);
    // The run ended: the replay is finished with the run's figures, written to the replay
    // folder, and returned. Null when nothing was recorded.
    std::shared_ptr<const ReplayDataModel> Finish(int score, int stars, int misses, int groupsLeftPlay);
    // Stops listening, keeping nothing.
    void Stop();

    static constexpr double MAX_FPS = 144;
    static constexpr double SLACK_SECONDS = 120;
    // How far past its frame a trip to the background made between frames is timed.
    static constexpr double BETWEEN_FRAMES = 1e-6;

  private:
    struct Event {
        double T;
        Engine::InputRecord Input;
        // A trip to the background (Paused) or back, in place of input.
        bool IsPause = false;
        bool Paused = false;
    };
    void OnFrame();
    void OnInput(const Engine::InputRecord& input);
    void OnPause(bool paused);
    // The events as script steps: a key's or button's down and up become one step with its hold.
    void WriteSteps();

    ReplayDataModel m_replay;
    std::vector<Event> m_events;
    double m_runTime = 0;
    // The frame whose step was last counted.
    std::int64_t m_frame = 0;
    bool m_recording = false;
    Engine::FrameLoop::SystemToken m_frameToken = 0;
};

} // namespace Quillfen::Purrvale::Mewtune
