#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"
#include "engine/io/PrefabParser.h"
#include "engine/io/Resources.h"
#include "game/ui/UIPopUp.h"
#include "game/ui/UIPopUpManager.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::UI {

// A popup that counts its hooks.
class CountingPopUp : public UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "CountingPopUp";
    const char* TypeName() const override { return CLASS_NAME; }

    int Views = 0;
    int Shows = 0;
    int Closes = 0;
    int BackCloses = 0;

    void UpdateView() override { ++Views; }
    void TrackingShowPopup() override { ++Shows; }
    void TrackingClosePopup() override { ++Closes; }
    void ClosePopUp(bool hasSound, bool closeByButtonBack) override {
        if (closeByButtonBack)
            ++BackCloses;
        UIPopUp::ClosePopUp(hasSound, closeByButtonBack);
    }
};

// A prefab read from JSON text, as if it were the file at `path`.
inline std::shared_ptr<const Engine::Prefab> BuildPrefab(std::string_view path, const std::string& text) {
    std::string error;
    std::optional<Engine::Json> json = Engine::ParseJson(text, &error);
    EXPECT_TRUE(json) << error;
    Engine::PrefabParser parser(std::string(path) + std::string(Engine::Prefab::FILE_EXTENSION));
    Engine::PrefabNode root;
    EXPECT_TRUE(json && parser.ParseNode(*json, "", root)) << parser.Errors().Text();
    return std::make_shared<Engine::Prefab>(std::string(path), std::move(root));
}

// The controller of a counting popup, its close button at "@BtnClose".
inline constexpr std::string_view COUNTING_CONTROLLER =
    R"({"type": "CountingPopUp", "m_btnClosePopUp": "@BtnClose"})";

// A popup template named after the last step of `path`: a 600 × 400 board with a close
// button, `components` (JSON entries, the controller first) on its root and `children`
// (JSON entries) after the button.
inline std::shared_ptr<const Engine::Prefab> Template(std::string_view path,
                                                      std::string_view components = COUNTING_CONTROLLER,
                                                      std::string_view children = {}) {
    const std::string name(path.substr(path.rfind('/') + 1));
    return BuildPrefab(path, R"({"name": ")" + name + R"(", "components": [
          {"type": "RectTransform", "sizeDelta": {"x": 600, "y": 400}}, {"type": "Image"}, )" +
                                 std::string(components) + R"(],
        "children": [{"name": "BtnClose", "components": [
          {"type": "RectTransform", "anchoredPosition": {"x": 200, "y": 100}, "sizeDelta": {"x": 100, "y": 100}},
          {"type": "Image"}, {"type": "Button"}]})" +
                                 (children.empty() ? "" : ", " + std::string(children)) + "]}");
}

// The game booted offline on the menu, whose popup layer holds the popup manager, with the
// game's sound effects loaded.
class PopupFixture : public ::testing::Test {
  protected:
    PopupFixture() { Engine::ComponentRegistry::Register<CountingPopUp>(CountingPopUp::CLASS_NAME); }

    void SetUp() override {
        Game.StepFrames(1);
        ASSERT_NE(Manager(), nullptr) << "the menu has no popup layer";
        // The built event bank, so the button click is heard.
        Engine::AudioEngine::LoadBank(Engine::Resources::Root() / "Audio" / "Sfx.bank.json");
    }

    static UIPopUpManager* Manager() { return UIPopUpManager::Instance(); }

    static CountingPopUp& Counts(Engine::Node* popUp) { return *popUp->GetComponent<CountingPopUp>(); }

    // Voices sounding once the frame has freed those that ended.
    int Sounding() {
        Game.StepFrames(1);
        return Engine::AudioEngine::LiveVoices();
    }

    GameHarness Game{{.Game = true, .Options = [](CommandLineOptions& o) { o.Offline = true; }}};
};

} // namespace Quillfen::Purrvale::UI
