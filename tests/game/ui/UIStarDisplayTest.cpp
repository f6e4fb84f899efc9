/*
 * Checks that a star row built from an inline prefab shows the right sprite on each of its three
 * images for a given count. The test boots the game headless and offline, instantiates the prefab
 * under a canvas, then drives one display through a table of counts and compares each child
 * image's sprite with the one loaded by path.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ui/UIStarDisplay.h"
#include "tests/game/ui/PopupFixture.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

constexpr const char* FULL = "UI/Stars/star_full";
constexpr const char* GRAY = "UI/Stars/star_empty";

TEST(UIStarDisplayTest, ShowsTheFirstStarsFullAndClampsTheCount) {
    GameHarness game({.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }});
    game.StepFrames(1);
    Engine::Node* canvas = Engine::Node::Create("Row");
    canvas->AddComponent<Engine::Canvas>();
    auto prefab = UI::BuildPrefab("Tests/StarRow", R"({"name": "StarRow", "components": [
        {"type": "RectTransform"},
        {"type": "UIStarDisplay", "imgStar": ["@S0", "@S1", "@S2"],
         "spriteStar": "UI/Stars/star_full", "spriteStarGray": "UI/Stars/star_empty"}],
      "children": [{"name": "S0", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                   {"name": "S1", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                   {"name": "S2", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})");
    Engine::Node* row = Engine::Prefab::Instantiate(*prefab, canvas);
    ASSERT_NE(row, nullptr);
    // If the full sprite loaded as null, comparing it with an image that has no sprite could pass,
    // so the test stops here first.
    ASSERT_NE(Engine::Resources::Load<Engine::Sprite>(FULL), nullptr);
    auto* display = row->GetComponent<UIStarDisplay>();

    struct Case {
        int Stars;
        const char* Expected[3];
    };
    // One display takes the cases in turn, so a later count must also undo an earlier one: after 7
    // all three are full, and -2 has to turn them gray again. 7 and -2 expect the same as 3 and 0.
    for (const Case& c :
         {Case{0, {GRAY, GRAY, GRAY}}, Case{1, {FULL, GRAY, GRAY}}, Case{2, {FULL, FULL, GRAY}},
          Case{3, {FULL, FULL, FULL}}, Case{7, {FULL, FULL, FULL}}, Case{-2, {GRAY, GRAY, GRAY}}}) {
        display->DisplayStar(c.Stars);
        for (int i = 0; i < 3; ++i) {
            auto* image = row->Find("S" + std::to_string(i))->GetComponent<Engine::Image>();
            EXPECT_EQ(image->GetSprite(), Engine::Resources::Load<Engine::Sprite>(c.Expected[i]))
                << c.Stars << " stars, star " << i;
        }
    }
}

} // namespace
} // namespace Quillfen::Purrvale::Mewtune
