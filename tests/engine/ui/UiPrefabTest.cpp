/*
 * Checks that UI trees described in JSON load into working components, and that a load fails when
 * a named resource is absent. Each test writes its prefabs into a temporary folder that serves as
 * the resource root, instantiates them by name, then inspects the resulting nodes. No render
 * device is created here, so the checks read component state and layout instead of pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Node.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/base/TempFolder.h"

using namespace Engine;
using namespace UiTesting;

namespace {

// Prefab files written for the test into a folder of their own, which is the resource root.
class UiPrefabTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterRenderTypes();
        RegisterUiTypes();
        Resources::SetRoot(m_folder.Path());
    }
    // The frame loop is reset while the temporary folder is still the root. The root must then go
    // back to the built assets, because the folder is a member and outlives this call only until
    // the fixture is destroyed.
    void TearDown() override {
        UiTest::TearDown();
        Resources::SetRoot(PURRVALE_ASSETS_DIR);
    }
    // Takes the name without its extension, the same form that Prefab::Instantiate is given.
    void Write(const std::string& name, const std::string& json) {
        m_folder.Write(name + std::string(Prefab::FILE_EXTENSION), json);
    }

  private:
    TestSupport::TempFolder m_folder;
};

TEST_F(UiPrefabTest, EveryWidgetTakesItsFieldsAndReferencesFromAPrefab) {
    Write("Popup", R"({
      "components": [{"type": "Canvas", "matchWidthOrHeight": 1, "sortOrder": 5}],
      "children": [{
        "name": "Board",
        "components": [
          {"type": "RectTransform", "sizeDelta": {"x": 900, "y": 600}, "anchoredPosition": {"y": 100}},
          {"type": "Image", "color": {"r": 1, "g": 0, "b": 0}, "imageType": 1},
          {"type": "CanvasGroup", "alpha": 0.5, "interactable": false}
        ],
        "children": [
          {"name": "Title", "components": [
            {"type": "RectTransform", "anchorMin": {"x": 0, "y": 1}, "anchorMax": {"x": 1, "y": 1},
             "pivot": {"x": 0.5, "y": 1}, "sizeDelta": {"x": 0, "y": 120}},
            {"type": "Text", "text": "Hello", "fontSize": 64, "alignment": 4, "raycastTarget": false}]},
          {"name": "Switch", "components": [
            {"type": "Image"}, {"type": "Toggle", "isOn": true, "onGraphic": "@On", "offGraphic": "@Off"}],
           "children": [{"name": "On"}, {"name": "Off"}]},
          {"name": "Close", "components": [{"type": "Image"}, {"type": "Button", "transition": 2, "pressedScale": 0.8}]}
        ]
      }]
    })");
    std::string error;
    Node* popup = Prefab::Instantiate("Popup", nullptr, &error);
    ASSERT_TRUE(popup) << error;
    EXPECT_EQ(popup->GetComponent<Canvas>()->SortOrder(), 5);
    Node* board = popup->Find("Board");
    // The canvas is 1080 × 1920 units, so the board's centre is (540, 960 + 100). Half its size
    // back from there gives the corner (90, 760). The prefab leaves out the x position, which
    // therefore counts as 0.
    EXPECT_TRUE(RectNear(board->GetComponent<RectTransform>()->CanvasRect(), {90, 760, 900, 600}));
    // Enum fields are plain numbers in the prefab: imageType 1 is Sliced here, and below alignment
    // 4 is MiddleCenter and transition 2 is Scale.
    EXPECT_EQ(board->GetComponent<Image>()->Type(), ImageType::Sliced);
    EXPECT_EQ(board->GetComponent<CanvasGroup>()->Alpha(), 0.5f);
    // Anchored across the board's top edge at 760 + 600 = 1360 and hanging from its own top, the
    // title starts at 1360 - 120 = 1240. A width delta of 0 keeps the board's full 900.
    EXPECT_TRUE(RectNear(popup->Find("Board/Title")->GetComponent<RectTransform>()->CanvasRect(),
                         {90, 1240, 900, 120}));
    const Text* title = popup->Find("Board/Title")->GetComponent<Text>();
    EXPECT_EQ(title->GetText(), "Hello");
    EXPECT_EQ(title->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_TRUE(popup->Find("Board/Switch/On")->ActiveSelf());
    EXPECT_FALSE(popup->Find("Board/Switch/Off")->ActiveSelf()) << "the toggle shows its state when it wakes";
    const Button* close = popup->Find("Board/Close")->GetComponent<Button>();
    EXPECT_EQ(close->Transition(), SelectionTransition::Scale);
    EXPECT_FALSE(close->IsInteractable()) << "the board's group is not interactable";

    // No font is in this folder, not even the default: the title draws and measures nothing.
    EXPECT_EQ(title->PreferredWidth(), 0);
    // Nothing is asserted afterwards: the frame only has to complete with a fontless label in the
    // tree.
    Step();
}

TEST_F(UiPrefabTest, ASpriteOrFontThatIsNotThereFailsTheLoadNamingTheField) {
    Write("NoSprite", R"({"components": [{"type": "Image", "sprite": "UI/Missing"}]})");
    Write("NoFont", R"({"components": [{"type": "Text", "font": "Fonts/Missing"}]})");
    for (const char* name : {"NoSprite", "NoFont"}) {
        // A fresh string for each prefab, so the first failure's message cannot satisfy the second
        // check.
        std::string error;
        EXPECT_EQ(Prefab::Instantiate(name, nullptr, &error), nullptr) << name;
        EXPECT_NE(error.find(name == std::string("NoSprite") ? "field 'sprite'" : "field 'font'"),
                  std::string::npos)
            << error;
    }
}

} // namespace
