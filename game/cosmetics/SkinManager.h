#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "game/cosmetics/ItemOwnership.h"
#include "game/cosmetics/MT_SkinData.h"

namespace Quillfen::Purrvale::Mewtune {

class ICatSkinView;

// The gameplay scene's keeper of cat skins: which the player owns, which is applied, how far
// ad-priced skins are unlocked, and which skin the in-game cat wears. Owned skins, the
// applied skin and the ad progress live in the profile and are written to it at each change;
// a previewed skin lives only on the cat.
//
// Prefab fields: "skinData" (the catalogue's resource path), "catSkin" (@reference to the
// cat's node, whose ICatSkinView component shows skins).
class SkinManager final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "SkinManager";

    template <class V> void Reflect(V& v) {
        v("skinData", m_skinDataPath);
        v("catSkin", m_catSkin);
    }
    const char* TypeName() const override { return CLASS_NAME; }

    // Uses this catalogue instead of the one "skinData" names; takes effect when the
    // component wakes, so set it before.
    void SetSkinData(MT_SkinData skinData) { m_skinData = std::move(skinData); }

    // Reads owned skins, the applied skin and the ad progress from the profile. On a first
    // start every free skin becomes owned.
    void GetDataSaved();

    // Puts the skin on the in-game cat without owning or applying it: a preview.
    void ViewSkin(int skinId);
    // Applies an owned skin in the profile; the cat is not redrawn.
    void ChangeSkin(int id);
    // Owns the skin (once) and logs the unlock; the applied skin stays as it is.
    void UnlockSkin(int id);
    // Counts one finished rewarded ad towards the skin: at its price in ads it is unlocked
    // and `onUnlockSkinSuccessed` runs, else `onUnlockSkinFailed` hears the progress ("2/3").
    void ViewAdsSkinSuccessed(int id, const std::function<void(const std::string&)>& onUnlockSkinFailed,
                              const std::function<void()>& onUnlockSkinSuccessed);
    void SaveSkinAdsViewed();

    std::optional<ViewedAds> SkinAdsViewed(int id) const { return m_owned.AdsViewed(id); }
    // Clamped into the catalogue.
    const MT_Skin& Skin(int id) const { return SkinData().Skin(id); }
    bool IsUnlockedSkin(int id) const { return m_owned.IsUnlocked(id); }
    int ViewedCount(int id) const { return m_owned.ViewedCount(id); }
    // Ads watched and the skin's price, as the shop's ad button shows them: "1/3".
    std::string ViewedCountString(int id) const;
    int TotalSkin() const { return SkinData().TotalSkin(); }
    int CurrentSkin() const { return m_currentSkin; }
    const MT_SkinData& SkinData() const { return *m_skinData; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    ICatSkinView* CatSkin() const;

    std::string m_skinDataPath = MT_SkinData::RESOURCE_PATH;
    Engine::NodeRef m_catSkin;

    std::optional<MT_SkinData> m_skinData;
    int m_currentSkin = 0;
    ItemOwnership m_owned;
};

} // namespace Quillfen::Purrvale::Mewtune
