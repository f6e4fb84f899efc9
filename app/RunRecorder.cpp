#include "app/RunRecorder.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/core/AllocCounter.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screenshot.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/gameplay/GameController.h"
#include "game/startup/GameBoot.h"

namespace Quillfen {

using Purrvale::Mewtune::GameController;

RunRecorder::RunRecorder() {
    m_sceneToken = Engine::SceneManager::ActiveSceneChanged().Connect(
        [this](int, Engine::Scene& scene) { m_scenes.push_back(scene.BuildIndex()); });
    m_sampleToken = Engine::FrameLoop::AddSystem(Engine::FramePhase::LateUpdate, [this] { SampleRun(); });
}

RunRecorder::~RunRecorder() {
    // Both callbacks hold this object's address, so they must be gone before it is.
    Engine::FrameLoop::RemoveSystem(Engine::FramePhase::LateUpdate, m_sampleToken);
    Engine::SceneManager::ActiveSceneChanged().Disconnect(m_sceneToken);
}

void RunRecorder::SampleRun() {
    const GameController* run = m_run.Controller();
    m_steadyFrame = false;
    if (!run)
        return;
    m_sawRun = true;
    Purrvale::GameManager* game = Purrvale::GameManager::Instance();
    m_song.SongId = game->CurrentSong ? game->CurrentSong->ID : 0;
    switch (run->Outcome()) {
    case GameController::RunOutcome::Won:
        m_song.Ended = RunReport::ENDED_WON;
        break;
    case GameController::RunOutcome::Lost:
        m_song.Ended = RunReport::ENDED_LOST;
        break;
    case GameController::RunOutcome::None:
        m_song.Ended = RunReport::ENDED_TIMEOUT;
        break;
    }
    m_song.Score = run->CurrentScore();
    m_song.ScoreMax = run->ScoreMax();
    m_song.Stars = run->CurrentStar();
    m_song.BonusCoins = GameController::BonusCoin;
    m_song.Misses = run->Misses();
    m_song.GroupsTotal = run->GroupsCreated();
    m_song.GroupsLeftPlay = run->GroupsLeftPlay();

    const bool playing = run->CurrentState() == GameController::GameState::Playing;
    m_playingFrames = playing ? m_playingFrames + 1 : 0;
    m_steadyFrame = m_playingFrames > WARM_UP_FRAMES;
    // Measured against the device's own clock, never against the song clock that the scroll
    // follows, so a clock that drifts from the device shows here.
    double heard = 0;
    Purrvale::SoundManager* sound = Purrvale::SoundManager::Instance();
    if (playing && run->IsPlayingMusic() && sound->GetDeviceHeardSongTime(heard)) {
        const double chartTime = sound->ChartTimeFromHeard(heard, sound->GetSongRate());
        const double gapMs = std::abs(chartTime - run->ScrollSongTime()) * 1000.0;
        m_syncGapMs.Add(gapMs);
        m_song.SyncGapMsMax = std::max(m_song.SyncGapMsMax, gapMs);
    }
}

namespace {

// How long the process has run, from the kernel's record of its start (10 ms steps).
double MsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold spaces; the
    // start time is the 22nd field, the 20th after the name (the state is the first).
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 0; i < 19 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks))
        return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace

void RunRecorder::RecordFrame() {
    if (m_firstFrameMs < 0)
        m_firstFrameMs = MsSinceProcessStart();
    m_updateMs.Add(Engine::FrameLoop::LastUpdateMs());
    m_renderMs.Add(Engine::FrameLoop::LastRenderMs());
    // A frame that saved a screenshot spent its allocations on the capture, not on the game.
    const std::uint64_t captures = Engine::Screenshot::CapturesTaken();
    const bool captured = captures != m_captures;
    m_captures = captures;
    if (m_steadyFrame && !captured)
        m_song.AllocsPerFrameMax = std::max(
            m_song.AllocsPerFrameMax, static_cast<std::int64_t>(Engine::FrameLoop::LastFrameAllocations()));
}

RunReport RunRecorder::Report() const {
    RunReport report = m_sawRun ? m_song : RunReport{};
    report.Scenes = m_scenes;
    report.Frames = static_cast<std::int64_t>(m_updateMs.Count());
    report.UpdateMs = m_updateMs.Summarize();
    report.RenderMs = m_renderMs.Summarize();
    report.FirstFrameMs = m_firstFrameMs;
    report.AudioCallbackAllocs = static_cast<std::int64_t>(Engine::AllocCounter::AudioCallbacks());
    if (m_sawRun)
        report.SyncGapMs = m_syncGapMs.Summarize();
    // Read only from a booted game: asking for the profile would otherwise make one.
    if (GameBoot::Managers())
        report.Coins = Purrvale::ProfileManager::Instance()->Coin();
    return report;
}

} // namespace Quillfen
