/*
 * Checks the calibration screen from the player's side: the offset set with its nudges must show
 * up as the same number of milliseconds between the falling tile and the heard click. The fixture
 * opens the popup on a headless game and keeps pointers to the tile and the mouth mark. The long
 * test samples both once a frame, rebuilds the landing and click times between frames, and
 * compares them in pairs. The short one follows an offset into the label, the stored preference
 * and the lower limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SongSound.h"
#include "engine/core/Node.h"
#include "engine/io/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VisualOffset.h"
#include "game/data/GameManager.h"
#include "game/ui/UIPopUpCalibration.h"
#include "game/ui/UIPopUpManager.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::UI {
namespace {

// The menu on the simulated audio device, with the calibration screen open.
class CalibrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Game.StepFrames(1);
        Screen = UIPopUpManager::Instance()->CreatePopUp<UIPopUpCalibration>(
            UIPopUpCalibration::POPUP_PATH, PopUpAppearType::None, UIPopUpManager::DEFAULT_APPEAR_SECONDS, {},
            true, false, true);
        ASSERT_NE(Screen, nullptr);
        Tile = Screen->GetNode()->Find("Board/Lane/Tile");
        Mouth = Screen->GetNode()->Find("Board/Lane/MouthMark");
        ASSERT_TRUE(Tile && Mouth);
    }
    std::string Label() const {
        return Screen->GetNode()->Find("Board/Offset")->GetComponent<Engine::Text>()->GetText();
    }

    GameHarness Game{{.Game = true, .Options = [](CommandLineOptions& o) {
                          o.Offline = true;
                          o.AudioSimPpm = 0;
                      }}};
    UIPopUpCalibration* Screen = nullptr;
    Engine::Node* Tile = nullptr;
    Engine::Node* Mouth = nullptr;
};

TEST_F(CalibrationTest, TheOffsetMovesTheTilesLandingAgainstTheHeardClickByItsMilliseconds) {
    const double beat = UIPopUpCalibration::BEAT_SECONDS;
    for (int offset : {0, 250, -120, 37}) {
        SCOPED_TRACE(offset);
        // Nudged there as a player would, then a few beats to settle.
        Screen->ResetOffset();
        // Division and remainder both round towards zero, so 37 becomes three nudges of 10 and
        // seven of 1, and -120 becomes twelve of -10 and none of 1.
        const int tens = offset / 10;
        for (int i = 0; i < std::abs(tens); ++i)
            Screen->Nudge(tens > 0 ? 10 : -10);
        for (int i = 0; i < std::abs(offset % 10); ++i)
            Screen->Nudge(offset > 0 ? 1 : -1);
        ASSERT_EQ(SoundManager::Instance()->VisualOffsetMs(), offset);
        Game.StepSeconds(2.0);

        // Landings: the frame before the tile jumps back to the top, carried on to where the
        // fall meets the mouth. Clicks: where the device really plays a beat, less the latency.
        std::vector<double> landings, clicks;
        const double latency = GameManager::Instance()->RemoteConfigData().MusicTimeLatency;
        double now = 0, lastHeight = -1, lastHeard = -1;
        const double fallDistance = 560.0;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            Game.StepFrames(1);
            now += Game.Dt();
            const double height = Tile->LocalPosition().y - Mouth->LocalPosition().y;
            // The height shrinks during a fall, so a rise means the tile has jumped back. The
            // previous frame was at now - Dt with lastHeight still to fall, at 560 units a beat:
            // 56 units left would add a tenth of a beat. The starting -1 keeps the first frame
            // from counting as a jump.
            if (lastHeight >= 0 && height > lastHeight)
                landings.push_back(now - Game.Dt() + lastHeight / fallDistance * beat);
            lastHeight = height;
            double heardMs = 0;
            if (!Screen->ClickTrack()->DeviceHeardMs(heardMs))
                continue;
            const double heard = heardMs / 1000.0 - latency;
            // A click falls where the heard time enters a new beat. It is dated back by how far
            // the device is past it: if beats were 0.5 s apart, a heard time of 1.51 s would put
            // the click 0.01 s before now.
            if (lastHeard >= 0 && std::floor(heard / beat) > std::floor(lastHeard / beat)) {
                const double click = std::floor(heard / beat) * beat;
                clicks.push_back(now - (heard - click));
            }
            lastHeard = heard;
        }
        ASSERT_GE(landings.size(), 6u);
        ASSERT_GE(clicks.size(), 6u);
        // Each landing against the click it belongs to; a landing whose click came before the
        // first one heard here, or after the last, is passed over.
        int compared = 0;
        for (double landing : landings) {
            // Taking the offset off first gives the time the landing's own click should have.
            // Searching from the landing itself could pick the neighbouring beat once the offset
            // nears half a beat.
            const double click = landing - offset / 1000.0;
            if (click < clicks.front() - beat / 2 || click > clicks.back() + beat / 2)
                continue;
            double nearest = clicks.front();
            for (double heardClick : clicks)
                if (std::abs(click - heardClick) < std::abs(click - nearest))
                    nearest = heardClick;
            EXPECT_NEAR((landing - nearest) * 1000.0, offset, 1.0);
            ++compared;
        }
        // Without this count the loop could pass by skipping each landing.
        EXPECT_GE(compared, 6);
    }
}

TEST_F(CalibrationTest, NudgesAreStoredForTheOutputAndKeptWithinTheRange) {
    Screen->ResetOffset();
    Screen->Nudge(10);
    Screen->Nudge(-1);
    EXPECT_EQ(Label(), "+9 ms");
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(VisualOffset::PrefsKey("simulated"), 0), 9);
    // From 9, sixty nudges of -10 would reach -591, well past the limit, so the value must stop at
    // MIN_MS. The label writes it with the minus sign U+2212, not a hyphen.
    for (int i = 0; i < 60; ++i)
        Screen->Nudge(-10);
    EXPECT_EQ(SoundManager::Instance()->VisualOffsetMs(), VisualOffset::MIN_MS);
    EXPECT_EQ(Label(), "\u2212"
                       "500 ms");
    Screen->ResetOffset();
    EXPECT_EQ(Label(), "0 ms");
}

} // namespace
} // namespace Quillfen::Purrvale::UI
