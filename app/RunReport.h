#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameTimeSamples.h"

namespace Quillfen {

// What a run did, written by --report as JSON for tests, benchmarks and content checks.
// The keys and their order are those of Reflect.
struct RunReport {
    static constexpr const char* ENDED_WON = "won";
    static constexpr const char* ENDED_LOST = "lost";
    // The run stopped (--until, --seconds) while a song run was still going.
    static constexpr const char* ENDED_TIMEOUT = "timeout";
    static constexpr const char* ENDED_NONE = "none";

    // Build indices of the scenes that became active, in order.
    std::vector<int> Scenes;
    // The song of the last song run; 0 when there was none.
    int SongId = 0;
    std::string Ended = ENDED_NONE;
    int Score = 0;
    // The sum of the scores of the groups the run laid out.
    int ScoreMax = 0;
    int Stars = 0;
    int BonusCoins = 0;
    int Misses = 0;
    // The profile's coin balance when the run stopped.
    int Coins = 0;
    int GroupsTotal = 0;
    int GroupsLeftPlay = 0;
    std::int64_t Frames = 0;
    // The game update of each frame: behaviours, routines and engine systems, not the draw.
    FrameTimeSummary UpdateMs;
    FrameTimeSummary RenderMs;
    // Most heap allocations made in one frame of steady play.
    std::int64_t AllocsPerFrameMax = 0;
    // The gap between the chart time the scroll shows and what the audio device really plays
    // (less MusicTimeLatency and the visual offset), sampled every frame of play in which
    // the device plays the song: its largest value, and its spread. Only a device that
    // knows what it plays can tell (the simulated one, headless); elsewhere both stay 0.
    double SyncGapMsMax = 0;
    FrameTimeSummary SyncGapMs;
    // From the process's start to the end of its first frame (headless) or its first shown
    // frame (window), in 10 ms steps.
    double FirstFrameMs = 0;
    // Heap allocations made inside audio device callbacks over the run; must be 0.
    std::int64_t AudioCallbackAllocs = 0;

    template <class V> void Reflect(V& v) {
        v("scenes", Scenes);
        v("song_id", SongId);
        v("ended", Ended);
        v("score", Score);
        v("score_max", ScoreMax);
        v("stars", Stars);
        v("bonus_coins", BonusCoins);
        v("misses", Misses);
        v("coins", Coins);
        v("groups_total", GroupsTotal);
        v("groups_left_play", GroupsLeftPlay);
        v("frames", Frames);
        v("update_ms", UpdateMs);
        v("render_ms", RenderMs);
        v("allocs_per_frame_max", AllocsPerFrameMax);
        v("sync_gap_ms_max", SyncGapMsMax);
        v("sync_gap_ms", SyncGapMs);
        v("first_frame_ms", FirstFrameMs);
        v("audio_callback_allocs", AudioCallbackAllocs);
    }

    // Replaces the file as a whole; false when it cannot be written.
    bool Write(const std::filesystem::path& file) const;
};

} // namespace Quillfen
