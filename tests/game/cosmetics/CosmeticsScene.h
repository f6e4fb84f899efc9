#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "game/cosmetics/ICatSkinView.h"
#include "game/cosmetics/MT_SkinData.h"
#include "game/cosmetics/MT_ThemeData.h"
#include "game/cosmetics/SkinManager.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/cosmetics/UI_Background.h"
#include "game/data/ProfileManager.h"
#include "tests/support/GameHarness.h"

namespace Quillfen::Purrvale::Mewtune {

// A stand-in for the cat's skin controller that remembers the skins put on it.
class RecordingCat final : public Engine::Behaviour, public ICatSkinView {
  public:
    static constexpr const char* CLASS_NAME = "RecordingCat";
    const char* TypeName() const override { return CLASS_NAME; }
    void ViewSkin(std::string_view skinName) override { Worn.emplace_back(skinName); }

    std::vector<std::string> Worn;
};

// The game booted headless with a fresh profile, and a scene holding the skin and theme
// managers wired as the gameplay scene wires them: a background with its two images, the
// eat effect's parent and a cat.
class CosmeticsScene : public ::testing::Test {
  protected:
    static constexpr float BACKGROUND_Y = 0.25f;

    CosmeticsScene();

    // Instantiates the scene; the managers read the profile as they wake. Catalogues default
    // to the shipped ones.
    void Open(std::optional<MT_SkinData> skins = std::nullopt,
              std::optional<MT_ThemeData> themes = std::nullopt);
    void StepFrames(int count) { Game.StepFrames(count); }

    static ProfileManager& Profile() { return *ProfileManager::Instance(); }
    // The "id" values logged with the event, oldest first.
    std::vector<std::string> LoggedIds(std::string_view eventName) const;

    GameHarness Game;
    Engine::Node* Root = nullptr;
    SkinManager* Skins = nullptr;
    ThemeManager* Themes = nullptr;
    RecordingCat* Cat = nullptr;
    UI_Background* Background = nullptr;
    Engine::Node* TakeNoteParent = nullptr;
};

} // namespace Quillfen::Purrvale::Mewtune
