#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/render/FramePixels.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "game/core/EventCallback.h"
#include "game/data/GameManager.h"
#include "tests/game/ui/PopupFixture.h"

namespace Quillfen::Purrvale::UI {
namespace {

using Engine::FocusNavigator;

// Two buttons in a row under the close button, so Tab, the arrows and Return have room.
constexpr std::string_view TWO_BUTTONS = R"(
    {"name": "BtnLeft", "components": [{"type": "RectTransform", "anchoredPosition": {"x": -150, "y": -100},
      "sizeDelta": {"x": 200, "y": 100}}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "BtnRight", "components": [{"type": "RectTransform", "anchoredPosition": {"x": 150, "y": -100},
      "sizeDelta": {"x": 200, "y": 100}}, {"type": "Image"}, {"type": "Button"}]})";

class PopupFocusTest : public PopupFixture {
  protected:
    std::shared_ptr<const Engine::Prefab> A = Template("Test/PopA", COUNTING_CONTROLLER, TWO_BUTTONS);
    std::shared_ptr<const Engine::Prefab> B = Template("Test/PopB", COUNTING_CONTROLLER, TWO_BUTTONS);

    int BackActions = 0;
};

TEST_F(PopupFocusTest, FocusStartsOffTheCloseButtonMovesByKeysAndReturnPresses) {
    Engine::Node* a = Manager()->CreatePopUp(*A);
    Game.StepFrames(1);
    EXPECT_EQ(FocusNavigator::ActiveScope(), a);
    EXPECT_FALSE(FocusNavigator::RingVisible()) << "no ring before a key is used";

    // The first key only shows where the focus is: the first control that is not the close.
    Game.Key("Down");
    EXPECT_TRUE(FocusNavigator::RingVisible());
    EXPECT_EQ(FocusNavigator::Focused(), a->Find("BtnLeft"));
    Game.Key("Right");
    EXPECT_EQ(FocusNavigator::Focused(), a->Find("BtnRight"));
    Game.Key("Up");
    EXPECT_EQ(FocusNavigator::Focused(), a->Find("BtnClose"));
    // Reading order wraps: close (top), left, right, close.
    Game.Key("Tab");
    EXPECT_EQ(FocusNavigator::Focused(), a->Find("BtnLeft"));
    Game.Key("D");
    int clicks = 0;
    a->Find("BtnRight")->GetComponent<Engine::Button>()->OnClick().Connect([&] { ++clicks; });
    Game.Key("Return");
    EXPECT_EQ(clicks, 1);
    Game.Key("Space");
    EXPECT_EQ(clicks, 2);

    // A tap hides the ring; the next key shows it again where it was, without moving.
    Game.Tap({5, 5});
    EXPECT_FALSE(FocusNavigator::RingVisible());
    Game.Key("Left");
    EXPECT_EQ(FocusNavigator::Focused(), a->Find("BtnRight"));
}

TEST_F(PopupFocusTest, TheBackKeyClosesTheNewestPopupFirstAndFocusGoesBackToWhereItWas) {
    GameManager* game = GameManager::Instance();
    game->AddButtonBackAction(EventCallback([this](const std::any&) { ++BackActions; }));
    Engine::Node* a = Manager()->CreatePopUp(*A);
    Game.Key("Tab");
    Game.Key("Tab");
    ASSERT_EQ(FocusNavigator::Focused(), a->Find("BtnRight"));
    Engine::Node* b = Manager()->CreatePopUp(*B);
    Game.StepFrames(1);
    EXPECT_EQ(FocusNavigator::Focused(), b->Find("BtnLeft")) << "the newer popup takes the focus";

    Game.Key("Escape");
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(Counts(b).BackCloses, 1);
    EXPECT_EQ(FocusNavigator::Focused(), a->Find("BtnRight"));
    Game.Key("Escape");
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(BackActions, 0) << "popups take the back key before the screen's back action";
    Game.Key("Escape");
    EXPECT_EQ(BackActions, 1);
    EXPECT_EQ(Counts(a).BackCloses + Counts(b).BackCloses, 2);
}

// The resource path of every shipped prefab whose root is a popup.
std::vector<std::string> PopupPrefabs() {
    std::vector<std::string> paths;
    const std::string extension(Engine::Prefab::FILE_EXTENSION);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Engine::Resources::Root())) {
        std::string relative = entry.path().lexically_relative(Engine::Resources::Root()).generic_string();
        if (!entry.is_regular_file() || !relative.ends_with(extension))
            continue;
        relative.resize(relative.size() - extension.size());
        auto prefab = Engine::Resources::Load<Engine::Prefab>(relative);
        auto root = prefab ? Engine::Prefab::InstantiateDetached(*prefab) : nullptr;
        if (root && root->GetComponent<UIPopUp>())
            paths.push_back(relative);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Steps until the popup has gone (a close animation may run first), at most a second.
bool ClosesWithin(GameHarness& game, const Engine::Node* popUp) {
    for (int frame = 0; frame < 60 && popUp->ActiveInHierarchy(); ++frame)
        game.StepFrames(1);
    return !popUp->ActiveInHierarchy();
}

// Every popup the game ships, opened over the home screen, is worked by keys alone: the
// focus lands in it, Tab reaches each of its controls, Return on its close button closes it,
// and so does the back key once the close button shows.
TEST(PopupPrefabsByFocus, EveryPopupPrefabIsWorkedByFocusAlone) {
    const std::vector<std::string> popups = [] {
        GameHarness boot({.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }});
        return PopupPrefabs();
    }();
    ASSERT_GE(popups.size(), 8u) << "the shipped popups were not found";
    for (const std::string& path : popups) {
        SCOPED_TRACE(path);
        GameHarness game({.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }});
        game.StepFrames(1);
        UIPopUpManager* manager = UIPopUpManager::Instance();
        ASSERT_NE(manager, nullptr);
        Engine::Node* popUp = manager->CreatePopUp(path);
        ASSERT_NE(popUp, nullptr);
        game.StepSeconds(0.5);
        ASSERT_TRUE(popUp->ActiveInHierarchy());
        EXPECT_EQ(FocusNavigator::ActiveScope(), popUp);

        std::vector<Engine::Node*> controls;
        FocusNavigator::Controls(controls);
        for (const Engine::Node* control : controls)
            EXPECT_TRUE(control == popUp || control->IsChildOf(popUp))
                << control->Path() << " is outside the popup";
        // Tab reaches every control, a list's rows scrolling into view on the way (a list
        // reuses its row nodes, so a node may come back as another row).
        constexpr int MAX_TABS = 200;
        if (!controls.empty()) {
            const std::set<Engine::Node*> all(controls.begin(), controls.end());
            game.Key("Tab");
            EXPECT_TRUE(FocusNavigator::RingVisible());
            std::set<Engine::Node*> reached{FocusNavigator::Focused()};
            for (int i = 0;
                 i < MAX_TABS && !std::includes(reached.begin(), reached.end(), all.begin(), all.end());
                 ++i) {
                game.Key("Tab");
                reached.insert(FocusNavigator::Focused());
            }
            for (Engine::Node* control : controls)
                EXPECT_TRUE(reached.count(control)) << control->Path() << " was never focused";
        }

        if (Engine::Node* close = popUp->GetComponent<UIPopUp>()->CloseButton().Get();
            close && std::find(controls.begin(), controls.end(), close) != controls.end()) {
            for (int i = 0; i < MAX_TABS && FocusNavigator::Focused() != close; ++i)
                game.Key("Tab");
            ASSERT_EQ(FocusNavigator::Focused(), close);
            game.Key("Return");
            EXPECT_TRUE(ClosesWithin(game, popUp)) << "Return on the close button";
            manager->CreatePopUp(path);
            game.StepSeconds(0.5);
        }
        ASSERT_TRUE(popUp->ActiveInHierarchy());
        // A popup whose close button waits to be shown (the chests', until every chest is open)
        // keeps the back key until then, as a tap would; once it shows, back closes it.
        if (Engine::Node* close = popUp->GetComponent<UIPopUp>()->CloseButton().Get();
            close && !close->ActiveInHierarchy()) {
            game.Key("Escape");
            game.StepFrames(2);
            EXPECT_TRUE(popUp->ActiveInHierarchy()) << "the back key while the close button waits";
            close->SetActive(true);
        }
        game.Key("Escape");
        EXPECT_TRUE(ClosesWithin(game, popUp)) << "the back key";
    }
}

} // namespace
} // namespace Quillfen::Purrvale::UI

namespace Quillfen::Purrvale::UI {
namespace {

struct Size {
    int Width;
    int Height;
};

class FocusRingDrawnTest : public ::testing::TestWithParam<Size> {};

// The pixels of the last frame drawn.
Engine::FramePixels Frame() {
    Engine::FramePixels pixels;
    if (Engine::RenderDevice* device = Engine::RenderPipeline::Device())
        device->ReadPixels(pixels);
    return pixels;
}

// Where the ring shows, each of its two bands is drawn in its colour all round, fully on
// screen: checked at the middle of each side.
void ExpectRingDrawn(const Engine::FramePixels& frame) {
    const std::optional<Engine::RectF> ring = FocusNavigator::RingRect();
    ASSERT_TRUE(ring);
    EXPECT_GE(ring->X, 0);
    EXPECT_GE(ring->Y, 0);
    EXPECT_LE(ring->Right(), frame.Width);
    EXPECT_LE(ring->Bottom(), frame.Height);
    const float band = FocusNavigator::RingBand();
    auto colour = [](Engine::Color c) {
        return Engine::Rgba8{static_cast<std::uint8_t>(c.r * 255 + 0.5f),
                             static_cast<std::uint8_t>(c.g * 255 + 0.5f),
                             static_cast<std::uint8_t>(c.b * 255 + 0.5f), 255};
    };
    const float midX = ring->X + ring->W / 2, midY = ring->Y + ring->H / 2;
    for (float inset : {band / 2, band * 1.5f}) {
        const Engine::Rgba8 expected =
            colour(inset < band ? FocusNavigator::RING_OUTER : FocusNavigator::RING_INNER);
        const Engine::Vec2 points[] = {{midX, ring->Y + inset},
                                       {midX, ring->Bottom() - inset},
                                       {ring->X + inset, midY},
                                       {ring->Right() - inset, midY}};
        for (Engine::Vec2 p : points) {
            const Engine::Rgba8 got = frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
            EXPECT_LE(std::max({std::abs(got.R - expected.R), std::abs(got.G - expected.G),
                                std::abs(got.B - expected.B)}),
                      3)
                << "at " << p.x << "," << p.y;
        }
    }
}

TEST_P(FocusRingDrawnTest, TheRingIsDrawnAroundTheFocusOnTheHomeScreenAndInAPopup) {
    const Size size = GetParam();
    GameHarness game({.Game = true, .Options = [size](CommandLineOptions& o) {
                          o.Offline = true;
                          o.ScreenWidth = size.Width;
                          o.ScreenHeight = size.Height;
                      }});
    game.StepSeconds(0.5);
    game.Key("Tab");
    game.StepFrames(1);
    ASSERT_NE(FocusNavigator::Focused(), nullptr) << "the home screen has controls";
    ExpectRingDrawn(Frame());

    UIPopUpManager::Instance()->CreatePopUpSetting();
    game.StepSeconds(0.5);
    game.Key("Tab");
    game.StepFrames(1);
    ASSERT_NE(FocusNavigator::Focused(), nullptr);
    EXPECT_TRUE(FocusNavigator::Focused()->IsChildOf(FocusNavigator::ActiveScope()));
    ExpectRingDrawn(Frame());
}

INSTANTIATE_TEST_SUITE_P(Screens, FocusRingDrawnTest,
                         ::testing::Values(Size{540, 960}, Size{540, 1170}, Size{768, 1024}));

} // namespace
} // namespace Quillfen::Purrvale::UI
