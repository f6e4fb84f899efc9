/*
 * Checks how a song chart becomes falling tile groups. The timeline tests load charts into a bare
 * GameController and read the note data it derives, with tile counts and refusals. The layout
 * tests build a whole GameplayScene and read the lanes, heights, looks and scores of its groups. A
 * scene prepares at most ten groups, so the lane tests go through Lanes, which eats from the front
 * to bring in later ones. Each case gets a new controller or scene, so note data and groups do not
 * carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/TileController.h"
#include "game/gameplay/TileGroup.h"
#include "tests/game/gameplay/GameplayScene.h"

using namespace Quillfen::Purrvale;
using namespace Quillfen::Purrvale::Mewtune;

namespace {

// The event starts at 3 s, so the length under test reaches the controller only as EndTime minus
// StartTime; a NaN length makes EndTime NaN.
SongMusicDataModel OneEvent(float length, float durationNote = 0.5f) {
    SongMusicDataModel chart;
    chart.DurationNote = durationNote;
    chart.eventList = {{.StartTime = 3.0f, .EndTime = 3.0f + length}};
    return chart;
}

TEST(TimelineTest, TileCountsComeFromEventLengthInUnitsOfTwoThirdsOfADurationNote) {
    struct Case {
        float Length;
        int Tiles;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With a DurationNote of 0.5 a unit is 0.333 s. 1.32 s is 3.96 units, cut to 3 tiles. An exact
    // multiple counts one less: 1 s is three units but 2 tiles, 2 s is six units but 5. Zero and
    // negative lengths still give one tile.
    const Case cases[] = {
        {0.0f, 1},
        {0.2f, 1},
        {-1.0f, 1},
        {1.0f, 2},
        {1.32f, 3},
        {2.0f, 5},
        // Lengths that no chart tool makes: clamped before the cut, never a crash.
        {1e9f, 999},
        {nan, 1},
    };
    for (const Case& c : cases) {
        GameController run;
        ASSERT_TRUE(run.LoadData(OneEvent(c.Length)));
        EXPECT_EQ(run.ListNoteData().at(0).NoteCount, c.Tiles) << "an event of " << c.Length << " s";
    }
}

// Three separate reasons to refuse: no events, a DurationNote of zero, and a start time that is
// not finite. A refused chart must also leave the note list empty.
TEST(TimelineTest, ChartsWithNothingToPlayAreRefused) {
    SongMusicDataModel empty;
    empty.DurationNote = 0.5f;
    SongMusicDataModel noSpeed = OneEvent(0.2f, 0.0f);
    SongMusicDataModel untimed = OneEvent(0.2f);
    untimed.eventList[0].StartTime = std::numeric_limits<float>::infinity();
    for (const SongMusicDataModel& chart : {empty, noSpeed, untimed}) {
        GameController run;
        EXPECT_FALSE(run.LoadData(chart));
        EXPECT_TRUE(run.ListNoteData().empty());
    }
}

TEST(ChartLayoutTest, TheFirstGroupSitsAtTheStartHeightInTheLeftLaneWhenEverTheSongBegins) {
    // Several seeds show that the first lane is fixed and not a lucky draw.
    for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
        GameplayScene scene(GameplayScene::EvenChart(12, 0.5f, 12.0f), {.Seed = seed});
        TileGroup* first = scene.Groups().at(0);
        EXPECT_EQ(GameplayScene::LaneOf(*first), 0) << "seed " << seed;
        EXPECT_FLOAT_EQ(first->GetNode()->LocalPosition().y, 3.5f);
        // The next event, 0.5 s later, sits 0.5 × speed (2 / 0.5) higher.
        EXPECT_FLOAT_EQ(scene.Groups().at(1)->GetNode()->LocalPosition().y, 5.5f);
    }
}

TEST(ChartLayoutTest, PreparationLaysOutTenGroupsOrTheWholeOfAShorterChart) {
    for (int events : {25, 10, 4, 1}) {
        GameplayScene scene(GameplayScene::EvenChart(events));
        EXPECT_EQ(scene.Groups().size(), static_cast<std::size_t>(std::min(events, 10)))
            << events << " events";
        // The created count must match too, so no group is made beyond those prepared.
        EXPECT_EQ(scene.Run->GroupsCreated(), std::min(events, 10));
    }
}

// The lanes of `count` groups, laid out one at a time as the groups before them leave play.
std::vector<int> Lanes(GameplayScene& scene, int count) {
    std::vector<int> lanes;
    for (TileGroup* group : scene.Groups())
        lanes.push_back(GameplayScene::LaneOf(*group));
    // Each group eaten lets one more be laid out, read from the back of the list. The chart needs
    // at least `count` events; past its end the back would be an old group, counted again.
    while (static_cast<int>(lanes.size()) < count) {
        scene.EatFirstGroup();
        lanes.push_back(GameplayScene::LaneOf(*scene.Groups().back()));
    }
    return lanes;
}

TEST(ChartLayoutTest, CloseGroupsRunTwoOrThreeInALaneThenStepToANeighbour) {
    // 0.15 s apart at 4 units a second: 0.15 units between a tile's top and the next tile.
    GameplayScene scene(GameplayScene::EvenChart(80, 0.15f));
    const std::vector<int> lanes = Lanes(scene, 80);
    // Lengths of successive stays in one lane: lanes 0, 0, 1, 1, 1, 2 give runs 2, 3, 1.
    std::vector<int> runs{1};
    for (std::size_t i = 1; i < lanes.size(); ++i) {
        if (lanes[i] == lanes[i - 1]) {
            ++runs.back();
            continue;
        }
        // The lanes differ here, so this rules out a jump between the two outer lanes.
        EXPECT_EQ(std::abs(lanes[i] - lanes[i - 1]), 1) << "group " << i;
        runs.push_back(1);
    }
    runs.pop_back(); // the last run may be cut short by the end of the chart
    for (int run : runs)
        EXPECT_TRUE(run == 2 || run == 3) << "a run of " << run;
}

TEST(ChartLayoutTest, SpacedGroupsNeverRepeatALaneAndOnlyWideGapsJumpAcross) {
    struct Case {
        float Spacing;
        bool Jumps;
    };
    // At 4 units a second, 1 s apart leaves a gap of 3.55 units, 2 s apart one of 7.55.
    for (const Case c : {Case{1.0f, false}, Case{2.0f, true}}) {
        GameplayScene scene(GameplayScene::EvenChart(60, c.Spacing));
        const std::vector<int> lanes = Lanes(scene, 60);
        // Counts the 59 steps by lane distance: 0 repeats a lane, 1 goes to a neighbour, 2 crosses
        // the field. A distance that never occurred reads as zero.
        std::map<int, int> steps;
        for (std::size_t i = 1; i < lanes.size(); ++i)
            ++steps[std::abs(lanes[i] - lanes[i - 1])];
        EXPECT_EQ(steps[0], 0) << c.Spacing << " s apart";
        EXPECT_EQ(steps[2] > 0, c.Jumps) << c.Spacing << " s apart";
    }
}

TEST(ChartLayoutTest, LongTileRateDecidesWhichSingleTilesAreLongAndStacksNeverAre) {
    // Lengths of 1, 2 (shown as 1) and 3 tiles, over and over.
    std::vector<EventNoteData> events;
    // Nine events stay under the ten prepared at once, so the scene holds every group and their
    // sum can be compared with ScoreMax.
    for (int i = 0; i < 9; ++i) {
        const float start = 1.0f + 2.0f * static_cast<float>(i);
        const float lengths[] = {0.2f, 1.0f, 1.32f};
        events.push_back({.StartTime = start, .EndTime = start + lengths[i % 3]});
    }
    // Rates 0 and 1 leave nothing to chance: no single tile is long, or all are.
    for (float rate : {0.0f, 1.0f}) {
        GameplayScene scene(GameplayScene::Chart(events), {.Fields = {{"m_tileLongRate", rate}}});
        const MT_ThemeAsset& theme =
            Engine::SceneManager::FindNode("Cosmetics")->GetComponent<ThemeManager>()->CurrentAsset();
        int total = 0;
        for (TileGroup* group : scene.Groups()) {
            Engine::Node* node = group->GetNode();
            // Judged by the tiles actually shown, since the two-tile event appears as one and may
            // be long as well.
            const bool single = node->ChildCount() == 1;
            const int score = node->Child(0)->GetComponent<TileController>()->Score;
            EXPECT_EQ(score,
                      single && rate == 1.0f ? TileController::SCORE_LONG : TileController::SCORE_NORMAL)
                << "rate " << rate << ", " << node->ChildCount() << " tiles";
            EXPECT_EQ(group->TotalScore, score * static_cast<int>(node->ChildCount()));
            const auto& look = score == TileController::SCORE_LONG ? theme.tileSpriteLong : theme.tileSprite;
            EXPECT_EQ(node->Child(0)->GetComponent<Engine::SpriteRenderer>()->GetSprite(), look);
            total += group->TotalScore;
        }
        EXPECT_EQ(scene.Run->ScoreMax(), total);
    }
}

} // namespace
