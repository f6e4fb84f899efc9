#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefab.h"
#include "engine/io/PrefsStore.h"
#include "engine/io/Resources.h"
#include "engine/render/FramePixels.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/cosmetics/GameDataFilePath.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "game/gameplay/MT_TrialThemeManager.h"
#include "game/gameplay/MT_UIPopUpTutorial.h"
#include "game/gameplay/TutManager.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/SceneID.h"
#include "game/scenes/UILoadingScreen.h"
#include "game/services/ads/RewardedVideoProvider.h"
#include "game/services/ads/UIRewardedVideoClip.h"
#include "game/startup/ImportDrop.h"
#include "game/ui/MT_UIPopUpListSong.h"
#include "game/ui/UIGuideSkipAds.h"
#include "game/ui/UIPopUpAchievement.h"
#include "game/ui/UIPopUpCalibration.h"
#include "game/ui/UIPopUpControls.h"
#include "game/ui/UIPopUpImport.h"
#include "game/ui/UIPopUpManager.h"
#include "game/ui/UIPopUpNotification.h"
#include "game/ui/UIPopUpPracticeSection.h"
#include "game/ui/UIPopUpRateUs.h"
#include "game/ui/UIPopUpToolTip.h"
#include "game/ui/UIPopUpUpdateGame.h"
#include "tests/game/import/ImportFixtures.h"
#include "tests/game/startup/ScreenTour.h"
#include "tests/support/GameHarness.h"
#include "tests/support/base/TempFolder.h"

namespace Quillfen::Purrvale {
namespace {

using namespace ScreenTour;

// The rule every text is held to, whatever its size: 4.5:1 against what is behind it.
constexpr double NEEDED_RATIO = 4.5;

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
bool IsShadowOf(const Engine::Node& shadow, const Engine::Node& label) {
    const auto* a = shadow.GetComponent<Engine::Text>();
    const auto* b = label.GetComponent<Engine::Text>();
    return &shadow != &label && a && b && shadow.Parent() == label.Parent() &&
           shadow.SiblingIndex() < label.SiblingIndex() && a->GetText() == b->GetText() &&
           label.ActiveInHierarchy();
}
bool IsShadow(const Engine::Text& text) {
    const Engine::Node* node = text.GetNode();
    const Engine::Node* parent = node->Parent();
    for (std::size_t i = 0; parent && i < parent->ChildCount(); ++i)
        if (IsShadowOf(*node, *parent->Child(i)))
            return true;
    return false;
}
// The shown shadows of a label.
std::vector<Engine::Text*> ShadowsOf(const Engine::Text& text) {
    std::vector<Engine::Text*> shadows;
    const Engine::Node* node = text.GetNode();
    const Engine::Node* parent = node->Parent();
    for (std::size_t i = 0; parent && i < parent->ChildCount(); ++i) {
        Engine::Node* sibling = parent->Child(i);
        auto* shadow = sibling->GetComponent<Engine::Text>();
        if (IsShadowOf(*sibling, *node) && sibling->ActiveInHierarchy() && shadow->Alpha() > 0.0f)
            shadows.push_back(shadow);
    }
    return shadows;
}

struct Reading {
    std::string Path;
    std::string Words;
    double Ratio = 0;
    double Needed = 0;
};

// Every text the active scene shows, measured on rendered frames: the frame with the text
// against the frame without it. The pixels the text changes are its letters; the half of them
// that stand out most from the background are its cores, each compared with what the frame
// shows there without the text, and the median is the text's contrast. A label's offset shadow
// is not its background: it lines a few edges of the letters and leaves the rest on whatever
// is behind, so the letters are read against the frame without the label and its shadow.
// A text that changes nothing (hidden behind something, off screen) is passed over. With
// `only`, the texts under it alone: what a popup shows, not what its dim covers on purpose.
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
    auto difference = [](Engine::Rgba8 a, Engine::Rgba8 b) {
        return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B);
    };
    Engine::FramePixels with, without, bare;
    render(with);
    std::vector<Reading> readings;
    for (Engine::Text* text : texts) {
        if (!text->GetNode()->ActiveInHierarchy() || text->GetText().empty() || text->Alpha() <= 0.0f ||
            IsShadow(*text))
            continue;
        const float alpha = text->Alpha();
        text->SetAlpha(0.0f);
        render(without);
        const std::vector<Engine::Text*> shadows = ShadowsOf(*text);
        std::vector<float> shadowAlphas;
        for (Engine::Text* shadow : shadows) {
            shadowAlphas.push_back(shadow->Alpha());
            shadow->SetAlpha(0.0f);
        }
        if (!shadows.empty())
            render(bare);
        for (std::size_t i = 0; i < shadows.size(); ++i)
            shadows[i]->SetAlpha(shadowAlphas[i]);
        text->SetAlpha(alpha);
        const Engine::FramePixels& behind = shadows.empty() ? without : bare;
        struct Pixel {
            int Change;
            double Ratio;
        };
        std::vector<Pixel> letters;
        for (int y = 0; y < with.Height; ++y) {
            for (int x = 0; x < with.Width; ++x) {
                const Engine::Rgba8 a = with.At(x, y), b = behind.At(x, y);
                if (difference(a, without.At(x, y)) > 24)
                    letters.push_back({difference(a, b), Contrast(a, b)});
            }
        }
        if (letters.size() < 20)
            continue;
        std::sort(letters.begin(), letters.end(),
                  [](const Pixel& l, const Pixel& r) { return l.Change > r.Change; });
        letters.resize(letters.size() / 2);
        std::sort(letters.begin(), letters.end(),
                  [](const Pixel& l, const Pixel& r) { return l.Ratio < r.Ratio; });
        readings.push_back(
            {text->GetNode()->Path(), text->GetText(), letters[letters.size() / 2].Ratio, NEEDED_RATIO});
    }
    return readings;
}

struct ScreenCase {
    std::size_t Row;
    ScreenSize Size;
};

class ScreenContrastTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenContrastTest, EveryTextReadsAgainstWhatIsBehindIt) {
    const ScreenRow& row = Screens()[GetParam().Row];
    Stage stage(GetParam().Size);
    ASSERT_NO_FATAL_FAILURE(row.Open(stage));
    ASSERT_NE(stage.Game, nullptr);
    Engine::RenderDevice* device = Engine::RenderPipeline::Device();
    ASSERT_NE(device, nullptr);
    // With PURRVALE_CONTRAST_SHOTS set to a folder, each case leaves the frame it measured
    // there and prints every reading, for a look at what the numbers say.
    const char* shots = std::getenv("PURRVALE_CONTRAST_SHOTS");
    if (shots) {
        Engine::RenderPipeline::RenderFrame();
        const std::string file = std::string(row.Name) + "_" + std::to_string(GetParam().Size.Width) + "x" +
                                 std::to_string(GetParam().Size.Height) + ".png";
        Engine::Screenshot::Save(*device, std::filesystem::path(shots) / file);
    }
    const std::vector<Reading> readings = ReadTexts(*device, stage.Only);
    if (shots)
        for (const Reading& r : readings)
            std::printf("%s %.2f/%.1f \"%s\" %s\n", row.Name, r.Ratio, r.Needed, r.Words.c_str(),
                        r.Path.c_str());
    EXPECT_FALSE(readings.empty()) << row.Name << ": no text measured";
    for (const Reading& r : readings)
        EXPECT_GE(r.Ratio, r.Needed) << row.Name << ": \"" << r.Words << "\" at " << r.Path << " reads at "
                                     << r.Ratio << ":1, needs " << r.Needed << ":1";
}

std::vector<ScreenCase> Cases() {
    std::vector<ScreenCase> cases;
    for (std::size_t row = 0; row < Screens().size(); ++row)
        for (ScreenSize size : {ScreenSize{540, 960}, ScreenSize{540, 1170}, ScreenSize{768, 1024}})
            cases.push_back({row, size});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenContrastTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(Screens()[info.param.Row].Name) + "_" + std::to_string(info.param.Size.Width) + "x" +
           std::to_string(info.param.Size.Height);
});

// Every scene and prefab the game ships with a text of its own is shown by a row above, so a
// new screen cannot slip past the measure. The developer's widget gallery is no player's screen.
TEST(ScreenContrastCoverage, EveryShippedFileWithATextIsShownByARow) {
    GameHarness boot({.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }});
    std::set<std::string> shown;
    for (const ScreenRow& row : Screens())
        shown.insert(row.Shows.begin(), row.Shows.end());
    const std::regex hasText(R"("type"\s*:\s*"Text")");
    const std::filesystem::path root = Engine::Resources::Root();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !(name.ends_with(".prefab.json") || name.ends_with(".scene.json")))
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (!std::regex_search(text.str(), hasText))
            continue;
        std::string path = entry.path().lexically_relative(root).generic_string();
        path.resize(path.size() - (name.ends_with(".prefab.json") ? 12 : 11));
        if (path == "Scenes/Gallery")
            continue;
        ++files;
        EXPECT_TRUE(shown.count(path)) << path << " shows text but no row opens it";
    }
    EXPECT_GT(files, 20) << "the shipped scenes and prefabs were not found under " << root;
}

} // namespace
} // namespace Quillfen::Purrvale
