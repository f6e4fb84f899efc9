#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/ParticleTemplate.h"
#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "game/cosmetics/ItemOwnership.h"
#include "game/cosmetics/MT_ThemeAsset.h"
#include "game/cosmetics/MT_ThemeData.h"

namespace Engine {
class ParticleEffect;
}

namespace Quillfen::Purrvale::Mewtune {

class UI_Background;

// The gameplay scene's keeper of background themes: which the player owns, how far
// ad-priced themes are unlocked, and which theme is on screen with its loaded resources
// (background, tiles, eat effect). Owned themes, the applied theme and the ad progress live
// in the profile and are written to it at each change; the theme on screen may be a preview
// and lives only here.
//
// Prefab fields: "themeData" (the catalogue's resource path), "takeNoteParent" (@reference
// to the node that holds the eat effect), "bg" (@reference to the UI_Background's node).
class ThemeManager final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "ThemeManager";
    static constexpr const char* TAKE_NOTE_NODE = "TakeNoteFx";

    template <class V> void Reflect(V& v) {
        v("themeData", m_themeDataPath);
        v("takeNoteParent", m_takeNoteParent);
        v("bg", m_bg);
    }
    const char* TypeName() const override { return CLASS_NAME; }

    // Uses this catalogue instead of the one "themeData" names; takes effect when the
    // component wakes, so set it before.
    void SetThemeData(MT_ThemeData themeData) { m_themeData = std::move(themeData); }

    // Reads owned themes and the ad progress from the profile. On a first start the default
    // theme becomes the one owned theme and the applied one.
    void GetDataSaved();
    // The theme a new player owns: the MewtuneDefaultTheme setting, or, when the setting names
    // no theme of the catalogue, the settings' built-in default (theme 5) clamped into it.
    int DefaultThemeId() const;

    // Applies an owned theme in the profile; the screen keeps the theme it shows.
    void ChangeTheme(int id);
    // Owns the theme (once), applies it in the profile and logs the unlock.
    void UnlockTheme(int id);
    // Counts one finished rewarded ad towards the theme: at its price in ads it is unlocked
    // and `onUnlockThemeSuccessed` runs, else `onUnlockThemeFailed` hears the progress ("2/3").
    void ViewAdsThemeSuccessed(int id, const std::function<void(const std::string&)>& onUnlockThemeFailed,
                               const std::function<void()>& onUnlockThemeSuccessed);
    void SaveThemeAdsViewed();

    // Puts a theme on screen (an id past the catalogue: its last theme): loads its resources,
    // remakes the eat effect and shows its background. The theme already on screen changes
    // nothing. A resource the theme lacks keeps the previous theme's.
    void ViewTheme(int themeId);
    // Replaces the eat-effect instance under the take-note parent (this node when the scene
    // names none) with one of `effect` (null: an effect that never plays) and returns it.
    Engine::ParticleEffect* SpawnTakeNote(std::shared_ptr<const Engine::ParticleTemplate> effect);

    // Slides the background to its start height + offsetY after delayTime seconds (the shop
    // opening), and back (the shop closing). A new slide replaces one under way.
    void MoveBGToTarget(float offsetY, float duration, float delayTime);
    void ResetBGPos(float duration);

    bool IsUnlockedTheme(int id) const { return m_owned.IsUnlocked(id); }
    int ViewedCount(int id) const { return m_owned.ViewedCount(id); }
    // Ads watched and the theme's price: "1/3".
    std::string ViewedCountString(int id) const;

    // -1 until a theme is shown.
    int CurrentThemeId() const { return m_currentThemeId; }
    const MT_ThemeData& ThemeData() const { return *m_themeData; }
    // Clamped into the catalogue.
    const MT_Theme& Theme(int themeId) const { return ThemeData().Theme(themeId); }
    const MT_ThemeAsset& CurrentAsset() const { return m_currentAsset; }
    // The live eat effect, or null before the first theme is shown.
    Engine::ParticleEffect* CurrentTakeNote() const;
    UI_Background* UIBG() const;

    // Loading a theme's resources needs no manager. Each resource that does not load is null.
    static MT_ThemeAsset GetThemeAsset(const MT_Theme& theme);
    static std::shared_ptr<const Engine::Sprite> GetBG(std::string_view themeName);
    static std::shared_ptr<const Engine::Sprite> GetBotEffect(std::string_view themeName);
    static std::shared_ptr<const Engine::Sprite> GetTile(std::string_view themeName);
    static std::shared_ptr<const Engine::Sprite> GetTileDrop(std::string_view themeName);
    static std::shared_ptr<const Engine::Sprite> GetTileLong(std::string_view themeName);
    static std::shared_ptr<const Engine::Sprite> GetTileLongDrop(std::string_view themeName);
    static std::shared_ptr<const Engine::ParticleTemplate> GetTakeNoteFx(std::string_view themeName);
    static std::shared_ptr<const Engine::Sprite> GetPreviewBG(std::string_view themeName);
    static std::shared_ptr<const Engine::Sprite> GetPreviewTile(std::string_view themeName);
    // The coin effect every theme shares, for the end-game coin pickup.
    static std::shared_ptr<const Engine::ParticleTemplate> GetTakeCoinFx();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void SlideBackground(float y, float duration, float delayTime);

    std::string m_themeDataPath = MT_ThemeData::RESOURCE_PATH;
    Engine::NodeRef m_takeNoteParent;
    Engine::NodeRef m_bg;

    std::optional<MT_ThemeData> m_themeData;
    int m_currentThemeId = -1;
    MT_ThemeAsset m_currentAsset;
    Engine::NodeRef m_currentTakeNote;
    ItemOwnership m_owned;
    float m_bgPosY = 0;
    Engine::Tween m_bgSlide;
};

} // namespace Quillfen::Purrvale::Mewtune
