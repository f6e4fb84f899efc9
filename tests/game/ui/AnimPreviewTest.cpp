/*
 * Checks that two preview components drive a cat's rig through a list of idle animations as game
 * time passes. The fixture boots an offline game, builds three cats from inline JSON through the
 * prefab parser, attaches them to the running game and steps one frame before a test looks at
 * them. The tests then compare the name of the animation each rig is playing with the component's
 * list, in one test again after moving the clock on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/RigRenderer.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/io/Prefab.h"
#include "engine/io/PrefabParser.h"
#include "game/ui/UIAnimPreview.h"
#include "game/ui/UICatAnimPreviewRandom.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::UI {
namespace {

// Three cats on their own scene: one with two idle animations to take turns, one with a single
// name, and one that draws its own order of three. Their rig starts on "idle".
constexpr const char* CATS = R"({
  "name": "Cats",
  "children": [
    {"name": "Turns", "components": [
      {"type": "RigRenderer", "rig": "Rigs/Cat", "animation": "idle", "loop": true},
      {"type": "UIAnimPreview", "m_anim": "@", "m_idleAnims": ["idle_look", "idle_happy"]}]},
    {"name": "Single", "components": [
      {"type": "RigRenderer", "rig": "Rigs/Cat", "animation": "idle", "loop": true},
      {"type": "UIAnimPreview", "m_anim": "@", "m_idleAnims": ["idle_happy"]}]},
    {"name": "Shuffled", "components": [
      {"type": "RigRenderer", "rig": "Rigs/Cat", "animation": "idle", "loop": true},
      {"type": "UICatAnimPreviewRandom", "m_anim": "@", "m_idleAnims": ["idle", "idle_look", "idle_happy"]}]}
  ]
})";

class AnimPreviewTest : public ::testing::Test {
  protected:
    AnimPreviewTest()
        : Game({.Game = true, .Options = [](CommandLineOptions& o) {
                    o.Offline = true;
                    o.Scene = "Mewtune/Prefabs/Key";
                }}) {
        Engine::PrefabParser parser("Cats.prefab.json");
        Engine::PrefabNode node;
        const auto json = Engine::ParseJson(CATS);
        // The fatal ASSERT macros return from the function, which a constructor does not allow, so
        // failures here are only recorded. A tree that could not be built leaves Root null, and
        // each test checks that first.
        EXPECT_TRUE(json && parser.ParseNode(*json, "", node)) << parser.Errors().Text();
        std::string error;
        std::unique_ptr<Engine::Node> tree =
            Engine::Prefab::InstantiateDetached(Engine::Prefab("Cats", node), &error);
        EXPECT_TRUE(tree) << error;
        Root = tree ? Engine::Node::Attach(std::move(tree), nullptr) : nullptr;
        Game.StepFrames(1);
    }

    // Needs a non-null Root and a cat with a RigRenderer; neither is checked here.
    std::string Playing(const char* cat) const {
        return std::string(Root->Find(cat)->GetComponent<Engine::RigRenderer>()->CurrentAnimation());
    }

    GameHarness Game;
    Engine::Node* Root = nullptr;
};

TEST_F(AnimPreviewTest, IdleAnimationsTakeTurnsEachPlayedThroughOnce) {
    ASSERT_NE(Root, nullptr);
    EXPECT_EQ(Playing("Turns"), "idle_look");
    // idle_look lasts 2.4 s and idle_happy 1.6 s.
    Game.StepSeconds(2.5);
    EXPECT_EQ(Playing("Turns"), "idle_happy");
    // 2.5 s and 1.7 s make 4.2 s, past the 4.0 s the two animations last together, so the first is
    // about 0.2 s into its second turn.
    Game.StepSeconds(1.7);
    EXPECT_EQ(Playing("Turns"), "idle_look") << "the turns wrap round";
    EXPECT_EQ(Playing("Single"), "idle") << "one name leaves the rig's own animation";
}

TEST_F(AnimPreviewTest, TheRandomPreviewPlaysItsNamesInAnOrderOfItsOwn) {
    ASSERT_NE(Root, nullptr);
    auto* shuffled = Root->Find("Shuffled")->GetComponent<UICatAnimPreviewRandom>();
    // A copy, so the sort below leaves the component's list alone. Comparing with names[0] holds
    // for whatever order was drawn.
    std::vector<std::string> names = shuffled->IdleAnims();
    EXPECT_EQ(Playing("Shuffled"), names[0]);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"idle", "idle_happy", "idle_look"})) << "each name once";
}

} // namespace
} // namespace Quillfen::Purrvale::UI
