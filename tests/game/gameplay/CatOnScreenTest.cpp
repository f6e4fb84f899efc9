#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePixels.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/CameraFitsLanes.h"
#include "game/gameplay/TileGroup.h"
#include "tests/game/gameplay/GameplayScene.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

struct Box {
    int Left, Top, Right, Bottom;
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
};

struct ScreenSize {
    int Width;
    int Height;
    // When set, the scene opens on a screen of this size and the window is resized to the
    // one above mid-run, after play has started.
    int FromWidth = 0;
    int FromHeight = 0;
};

// The gameplay scene on a screen of the given size, drawn by the headless renderer.
class CatOnScreenTest : public ::testing::TestWithParam<ScreenSize> {
  protected:
    void SetUp() override {
        const ScreenSize& screen = GetParam();
        const bool resized = screen.FromWidth > 0;
        GameplayScene::Settings settings;
        settings.ScreenWidth = resized ? screen.FromWidth : screen.Width;
        settings.ScreenHeight = resized ? screen.FromHeight : screen.Height;
        Scene = std::make_unique<GameplayScene>(GameplayScene::EvenChart(8), settings);
        ASSERT_TRUE(Scene->IsLive());
        if (resized) {
            Scene->Run->StartGame();
            Scene->Game.StepSeconds(0.25);
            ASSERT_EQ(Scene->Run->CurrentState(), GameController::GameState::Playing);
        }
        // Frames drawn where the test can read them; a device of another size is the
        // window resized.
        Device = Engine::RenderDevice::CreateHeadless(screen.Width, screen.Height);
        ASSERT_NE(Device, nullptr);
        Engine::RenderPipeline::Install(*Device);
        if (resized) {
            // The frame right after the resize is already fitted.
            Scene->Game.StepFrames(1);
        } else {
            Scene->Game.StepSeconds(0.5);
        }
        Cat = Engine::SceneManager::FindNode("MainGame/Cat/Player");
        ASSERT_NE(Cat, nullptr);
    }
    void TearDown() override {
        Engine::Screen::SetUnsafeTop(0);
        Scene.reset();
        Engine::RenderPipeline::Uninstall();
    }

    Engine::FramePixels Render() {
        Engine::FramePixels frame;
        Engine::RenderPipeline::RenderFrame();
        EXPECT_TRUE(Device->ReadPixels(frame));
        return frame;
    }

    // The pixels a node's drawing changes, found against the same frame with it hidden.
    std::optional<Box> DrawnBox(Engine::Node& drawing) {
        const Engine::FramePixels with = Render();
        drawing.SetActive(false);
        const Engine::FramePixels without = Render();
        drawing.SetActive(true);
        std::optional<Box> box;
        for (int py = 0; py < with.Height; ++py) {
            for (int px = 0; px < with.Width; ++px) {
                const Engine::Rgba8 a = with.At(px, py), b = without.At(px, py);
                if (std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B) <= 12)
                    continue;
                if (!box)
                    box = Box{px, py, px, py};
                box->Left = std::min(box->Left, px);
                box->Right = std::max(box->Right, px);
                box->Top = std::min(box->Top, py);
                box->Bottom = std::max(box->Bottom, py);
            }
        }
        return box;
    }

    // How many pixels a node's drawing changes.
    int DrawnPixels(Engine::Node& drawing) {
        const Engine::FramePixels with = Render();
        drawing.SetActive(false);
        const Engine::FramePixels without = Render();
        drawing.SetActive(true);
        int count = 0;
        for (int py = 0; py < with.Height; ++py) {
            for (int px = 0; px < with.Width; ++px) {
                const Engine::Rgba8 a = with.At(px, py), b = without.At(px, py);
                count += std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B) > 12;
            }
        }
        return count;
    }

    // What the cat covers with the cat at world x.
    std::optional<Box> CatBoxAt(float x) {
        Engine::Vec3 position = Cat->WorldPosition();
        position.x = x;
        Cat->SetWorldPosition(position);
        return DrawnBox(*Engine::SceneManager::FindNode("MainGame/Cat/Player/Anim"));
    }

    std::unique_ptr<Engine::RenderDevice> Device;
    std::unique_ptr<GameplayScene> Scene;
    Engine::Node* Cat = nullptr;
};

// The cat as far out as a drag takes it, past the lane, on each side: its whole drawing is
// on screen (no edge pixel is the cat's) and as wide and tall as in the middle lane, so
// nothing of it (cheek, whiskers, tail) is cut.
TEST_P(CatOnScreenTest, TheWholeCatIsOnScreenInTheOuterLanes) {
    // The start view's buttons stand over the cat; the cat is measured without them.
    Engine::SceneManager::FindNode("Canvas")->SetActive(false);
    const float reach = Engine::SceneManager::FindNode("MainGame/Cat/MaxX")->WorldPosition().x;
    const std::optional<Box> middle = CatBoxAt(0);
    ASSERT_TRUE(middle);
    for (const float x : {-2.2f, 2.2f, -reach, reach}) {
        const std::optional<Box> box = CatBoxAt(x);
        ASSERT_TRUE(box) << "x " << x;
        EXPECT_GT(box->Left, 0) << "x " << x;
        EXPECT_LT(box->Right, GetParam().Width - 1) << "x " << x;
        EXPECT_GT(box->Top, 0) << "x " << x;
        EXPECT_LT(box->Bottom, GetParam().Height - 1) << "x " << x;
        EXPECT_NEAR(box->Width(), middle->Width(), 3) << "x " << x;
        EXPECT_NEAR(box->Height(), middle->Height(), 3) << "x " << x;
    }
}

// Widening the view keeps the lane guides on the lanes and the background over the screen.
TEST_P(CatOnScreenTest, TheLaneGuidesFollowTheLanesAndTheBackgroundFillsTheScreen) {
    const Engine::Camera& camera = Engine::Camera::Main();
    struct Lane {
        const char* Path;
        float X;
    };
    for (const Lane& lane :
         {Lane{"BgCanvas/Lanes/LaneLeft", -2.2f}, Lane{"BgCanvas/Lanes/LaneRight", 2.2f}}) {
        const std::optional<Box> guide = DrawnBox(*Engine::SceneManager::FindNode(lane.Path));
        ASSERT_TRUE(guide) << lane.Path;
        const float centre = (guide->Left + guide->Right) * 0.5f;
        EXPECT_NEAR(centre, camera.WorldToScreenPoint({lane.X, 0, 0}).x, 3) << lane.Path;
    }
    // Nothing of the camera's clear colour shows: the background covers every edge.
    const Engine::FramePixels frame = Render();
    const Engine::Rgba8 clear{255, 237, 214, 255};
    int bare = 0;
    for (int x = 0; x < frame.Width; ++x)
        for (int y : {0, frame.Height - 1})
            if (frame.At(x, y).R == clear.R && frame.At(x, y).G == clear.G && frame.At(x, y).B == clear.B)
                ++bare;
    for (int y = 0; y < frame.Height; ++y)
        for (int x : {0, frame.Width - 1})
            if (frame.At(x, y).R == clear.R && frame.At(x, y).G == clear.G && frame.At(x, y).B == clear.B)
                ++bare;
    EXPECT_EQ(bare, 0);
}

// The HUD over the field is a set of translucent plates: a tile under the song bar or under a
// collected key still shows nearly as much of itself as with no HUD at all.
TEST_P(CatOnScreenTest, ATileUnderTheHudStaysInSight) {
    Engine::Node* tile = Scene->FirstGroup() ? Scene->FirstGroup()->GetNode() : nullptr;
    ASSERT_NE(tile, nullptr);
    const Engine::Camera& camera = Engine::Camera::Main();
    Engine::Node* hud = Engine::SceneManager::FindNode("Canvas");
    Engine::SceneManager::FindNode("Canvas/KeyBar/Slot0/Key")->SetActive(true);
    // As in play: the start view is gone.
    Engine::SceneManager::FindNode("Canvas/HomeView")->SetActive(false);
    for (const char* bar : {"Canvas/MainGameUI/Progress", "Canvas/KeyBar/Slot0"}) {
        Engine::Node* plate = Engine::SceneManager::FindNode(bar);
        ASSERT_NE(plate, nullptr) << bar;
        // The song bar shows once play starts.
        plate->SetActive(true);
        const std::optional<Box> box = DrawnBox(*plate);
        ASSERT_TRUE(box) << bar;
        const Engine::Vec3 under =
            camera.ScreenToWorldPoint({(box->Left + box->Right) * 0.5f, (box->Top + box->Bottom) * 0.5f});
        tile->SetWorldPosition({under.x, under.y, tile->WorldPosition().z});
        const int underHud = DrawnPixels(*tile);
        hud->SetActive(false);
        const int withoutHud = DrawnPixels(*tile);
        hud->SetActive(true);
        ASSERT_GT(withoutHud, 200) << bar;
        EXPECT_GE(underHud, withoutHud * 0.8) << bar;
    }
}

// Every praise text, in the place it pops up in, overlaps none of the score, the song bar with
// its stars and the key bar, with or without a notch.
TEST_P(CatOnScreenTest, ThePraiseNeverCoversTheHud) {
    // Without a notch, and with the HUD brought down below one.
    for (const int band : {0, 120}) {
        SCOPED_TRACE("band " + std::to_string(band));
        Engine::Screen::SetUnsafeTop(band);
        Scene->Game.StepFrames(1);
        std::vector<std::pair<std::string, Engine::RectF>> hud;
        std::function<void(const Engine::Node&)> collect = [&](const Engine::Node& node) {
            if (const auto* rect = node.GetComponent<Engine::RectTransform>();
                rect && !rect->ScreenRect().Empty())
                hud.emplace_back(node.Path(), rect->ScreenRect());
            for (std::size_t i = 0; i < node.ChildCount(); ++i)
                collect(*node.Child(i));
        };
        for (const char* path : {"Canvas/MainGameUI/Score", "Canvas/MainGameUI/Progress", "Canvas/KeyBar"}) {
            const Engine::Node* node = Engine::SceneManager::FindNode(path);
            ASSERT_NE(node, nullptr) << path;
            collect(*node);
        }
        for (int i = 0; i < 5; ++i) {
            const std::string path = "MainGame/Cat/Praise/Praise" + std::to_string(i);
            const Engine::Node* praise = Engine::SceneManager::FindNode(path);
            ASSERT_NE(praise, nullptr) << path;
            const Engine::RectF text = praise->GetComponent<Engine::RectTransform>()->ScreenRect();
            ASSERT_FALSE(text.Empty()) << path;
            EXPECT_GT(text.Y, 0) << path;
            for (const auto& [name, box] : hud) {
                const bool overlaps = text.X < box.Right() && box.X < text.Right() && text.Y < box.Bottom() &&
                                      box.Y < text.Bottom();
                EXPECT_FALSE(overlaps) << path << " covers " << name;
            }
        }
    }
}

// The song bar and each of its stars lie wholly on screen, the last star included, however
// narrow the screen is for its height.
TEST_P(CatOnScreenTest, TheSongBarAndItsStarsStayOnScreen) {
    for (const char* path : {"Canvas/MainGameUI/Progress", "Canvas/MainGameUI/Progress/StarSlot0",
                             "Canvas/MainGameUI/Progress/StarSlot2"}) {
        const Engine::Node* node = Engine::SceneManager::FindNode(path);
        ASSERT_NE(node, nullptr) << path;
        const Engine::RectF rect = node->GetComponent<Engine::RectTransform>()->ScreenRect();
        EXPECT_GE(rect.X, 0) << path;
        EXPECT_LE(rect.Right(), GetParam().Width) << path;
    }
}

// On a notched phone the start view's and the HUD's top elements all sit below the unsafe band
// (the currency bar just below it), keep clear of each other as they do without a notch, and
// follow the band when it changes.
TEST_P(CatOnScreenTest, TheTopOfTheScreenSitsBelowTheSafeArea) {
    if (GetParam().FromWidth > 0)
        GTEST_SKIP() << "one screen size is enough";
    const char* bar = "Canvas/HomeView/UIUserInformation";
    const std::vector<const char*> top = {bar,
                                          "Canvas/HomeView/BtnHome",
                                          "Canvas/HomeView/BtnSetting",
                                          "Canvas/HomeView/BtnAchievement",
                                          "Canvas/MainGameUI/Progress",
                                          "Canvas/MainGameUI/Score",
                                          "Canvas/MainGameUI/SongName",
                                          "Canvas/KeyBar"};
    auto rectOf = [](const char* path) {
        const Engine::Node* node = Engine::SceneManager::FindNode(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? node->GetComponent<Engine::RectTransform>()->ScreenRect() : Engine::RectF{};
    };
    auto overlap = [](const Engine::RectF& a, const Engine::RectF& b) {
        return a.X < b.Right() && b.X < a.Right() && a.Y < b.Bottom() && b.Y < a.Bottom();
    };
    std::vector<Engine::RectF> unbanded;
    for (const char* path : top)
        unbanded.push_back(rectOf(path));
    for (const int band : {80, 120, 0}) {
        SCOPED_TRACE("band " + std::to_string(band));
        Engine::Screen::SetUnsafeTop(band);
        Scene->Game.StepFrames(1);
        for (std::size_t i = 0; i < top.size(); ++i) {
            const Engine::RectF rect = rectOf(top[i]);
            EXPECT_GE(rect.Y, band - 0.5f) << top[i];
            // A band no element reaches into leaves it where it was.
            if (band == 0) {
                EXPECT_NEAR(rect.Y, unbanded[i].Y, 0.5f) << top[i];
            }
            for (std::size_t j = 0; j < i; ++j) {
                if (!overlap(unbanded[i], unbanded[j])) {
                    EXPECT_FALSE(overlap(rect, rectOf(top[j]))) << top[i] << " covers " << top[j];
                }
            }
        }
        if (band > 0) {
            EXPECT_NEAR(rectOf(bar).Y, band, 1.0f) << "the bar sits just below the band";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CatOnScreenTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{540, 1170}, ScreenSize{768, 1024},
                                           ScreenSize{540, 1260},
                                           // Windows resized mid-run, narrower, wider and back to a phone.
                                           ScreenSize{540, 1260, 768, 1024}, ScreenSize{768, 1024, 540, 1170},
                                           ScreenSize{540, 960, 540, 1260}),
                         [](const auto& info) {
                             std::string name =
                                 std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                             if (info.param.FromWidth > 0)
                                 name += "_from_" + std::to_string(info.param.FromWidth) + "x" +
                                         std::to_string(info.param.FromHeight);
                             return name;
                         });

TEST(CameraFitsLanesTest, GrowsOnlyWhereTheScreenIsTooNarrow) {
    struct Case {
        float Aspect;
        float Expected;
    };
    for (const Case& c : {Case{0.75f, 5.0f}, Case{9.0f / 16, 3.5f * 16 / 9}, Case{9.0f / 21, 3.5f * 21 / 9},
                          Case{0.0f, 5.0f}, Case{-1.0f, 5.0f}})
        EXPECT_FLOAT_EQ(CameraFitsLanes::FittedSize(5, 3.5f, c.Aspect), c.Expected) << c.Aspect;
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
