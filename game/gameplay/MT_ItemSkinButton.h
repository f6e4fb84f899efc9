#pragma once
#include "game/cosmetics/MT_Skin.h"
#include "game/gameplay/MT_ItemBaseButton.h"

namespace Quillfen::Purrvale::UI {
class UIAnimPreview;
}

namespace Quillfen::Purrvale::Mewtune {

// A skin's card: the cat wearing the skin, tinted while the skin is locked.
//
// Prefab fields: those of MT_ItemBaseButton, and "m_preview" (a node with a UIAnimPreview).
class MT_ItemSkinButton final : public MT_ItemBaseButton {
  public:
    static constexpr const char* CLASS_NAME = "MT_ItemSkinButton";
    static constexpr const char* SELECT_SOUND = "event:/Mewtune/changeSkin";
    // The skin sound is one of this many variants, numbered from 1.
    static constexpr int SELECT_SOUND_VARIANTS = 4;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        MT_ItemBaseButton::Reflect(v);
        v("m_preview", m_preview);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    void Setup(const MT_Skin& skin, bool isUnlocked, ItemAction selectItem, ItemAction spendCurrency,
               ItemAction spendAds, std::function<void()> buyItemFailed, ItemAction itemBought);
    void SetBuyedState() override;
    void SetBuyButtons(bool isBuyByAds) override;
    void OnClickSelectSkinBtn() override;

    UI::UIAnimPreview* Preview() const;

  protected:
    std::string_view AdsPlacement() const override;

  private:
    using MT_ItemBaseButton::Setup;

    Engine::NodeRef m_preview;
};

} // namespace Quillfen::Purrvale::Mewtune
