#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/FramePixels.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneID.h"
#include "game/ui/UIPopUpCalibration.h"
#include "game/ui/UIPopUpManager.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale {
namespace {

double Luminance(Engine::Rgba8 c) {
    auto channel = [](std::uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.R) + 0.7152 * channel(c.G) + 0.0722 * channel(c.B);
}

double Contrast(Engine::Rgba8 a, Engine::Rgba8 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text that repeats the words of a text drawn after it under the same parent is that
// label's shadow: it sets the label off and is not read on its own.
bool IsShadow(const Engine::Text& text) {
    const Engine::Node* node = text.GetNode();
    const Engine::Node* parent = node->Parent();
    if (!parent)
        return false;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        const Engine::Node* sibling = parent->Child(i);
        const auto* other = sibling->GetComponent<Engine::Text>();
        if (sibling != node && other && sibling->SiblingIndex() > node->SiblingIndex() &&
            other->GetText() == text.GetText() && sibling->ActiveInHierarchy())
            return true;
    }
    return false;
}

struct Reading {
    std::string Path;
    std::string Words;
    double Ratio = 0;
};

// Every text the active scene shows, measured on rendered frames: the frame with the text
// against the frame without it. The pixels the text changes most are its letters; each is
// compared with what the frame shows there without the text, and the median is the text's
// contrast. A text that changes nothing (hidden behind something, off screen) is passed over.
// With `only`, the texts under it alone: what a popup shows, not what its dim covers on purpose.
std::vector<Reading> ReadTexts(Engine::RenderDevice& device, const Engine::Node* only = nullptr) {
    std::vector<Engine::Text*> texts;
    if (only) {
        only->GetComponentsInChildren(texts);
    } else {
        for (Engine::Scene* scene :
             {Engine::SceneManager::ActiveScene(), Engine::SceneManager::KeepAliveScene()}) {
            for (std::size_t i = 0; scene && i < scene->RootCount(); ++i)
                scene->Root(i)->GetComponentsInChildren(texts);
        }
    }
    auto render = [&device](Engine::FramePixels& frame) {
        Engine::RenderPipeline::RenderFrame();
        EXPECT_TRUE(device.ReadPixels(frame));
    };
    Engine::FramePixels with, without;
    render(with);
    std::vector<Reading> readings;
    for (Engine::Text* text : texts) {
        if (!text->GetNode()->ActiveInHierarchy() || text->GetText().empty() || text->Alpha() <= 0.0f ||
            IsShadow(*text))
            continue;
        const float alpha = text->Alpha();
        text->SetAlpha(0.0f);
        render(without);
        text->SetAlpha(alpha);
        struct Pixel {
            int Change;
            double Ratio;
        };
        std::vector<Pixel> letters;
        for (int y = 0; y < with.Height; ++y) {
            for (int x = 0; x < with.Width; ++x) {
                const Engine::Rgba8 a = with.At(x, y), b = without.At(x, y);
                const int change = std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B);
                if (change > 24)
                    letters.push_back({change, Contrast(a, b)});
            }
        }
        if (letters.size() < 20)
            continue;
        // The letters' cores: the half of the changed pixels that changed most.
        std::sort(letters.begin(), letters.end(),
                  [](const Pixel& l, const Pixel& r) { return l.Change > r.Change; });
        letters.resize(letters.size() / 2);
        std::sort(letters.begin(), letters.end(),
                  [](const Pixel& l, const Pixel& r) { return l.Ratio < r.Ratio; });
        readings.push_back({text->GetNode()->Path(), text->GetText(), letters[letters.size() / 2].Ratio});
    }
    return readings;
}

struct ScreenSize {
    int Width;
    int Height;
};

class ScreenContrastTest : public ::testing::TestWithParam<ScreenSize> {
  protected:
    void SetUp() override {
        Device = Engine::RenderDevice::CreateHeadless(GetParam().Width, GetParam().Height);
        ASSERT_NE(Device, nullptr);
        Engine::RenderPipeline::Install(*Device);
        // The menu again, laid out for this screen.
        ASSERT_TRUE(Engine::SceneManager::LoadScene(static_cast<int>(SceneID::MenuHome)));
        Game.StepSeconds(1.0);
    }
    void TearDown() override { Engine::RenderPipeline::Uninstall(); }

    void ExpectReadable(const std::string& screen, const Engine::Node* popUp = nullptr) {
        const std::vector<Reading> readings = ReadTexts(*Device, popUp);
        EXPECT_FALSE(readings.empty()) << screen << ": no text measured";
        for (const Reading& r : readings)
            EXPECT_GE(r.Ratio, 4.5) << screen << ": \"" << r.Words << "\" at " << r.Path << " reads at "
                                    << r.Ratio << ":1";
    }

    GameHarness Game{{.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }}};
    std::unique_ptr<Engine::RenderDevice> Device;
};

TEST_P(ScreenContrastTest, EveryTextOfTheMenuTheSettingsAndTheCalibrationReadsAtFourAndAHalfToOne) {
    ExpectReadable("menu");
    const Engine::Node* settings = UI::UIPopUpManager::Instance()->CreatePopUpSetting();
    Game.StepSeconds(1.0);
    ExpectReadable("settings", settings);
    const Engine::Node* calibration = UI::UIPopUpManager::Instance()->CreatePopUp(
        UI::UIPopUpCalibration::POPUP_PATH, UI::PopUpAppearType::None,
        UI::UIPopUpManager::DEFAULT_APPEAR_SECONDS, {}, true, false, true);
    Game.StepSeconds(1.0);
    ExpectReadable("calibration", calibration);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenContrastTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{540, 1170},
                                           ScreenSize{768, 1024}),
                         [](const auto& info) {
                             return std::to_string(info.param.Width) + "x" +
                                    std::to_string(info.param.Height);
                         });

} // namespace
} // namespace Quillfen::Purrvale
