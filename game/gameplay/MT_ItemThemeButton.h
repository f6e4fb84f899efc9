#pragma once
#include "game/cosmetics/MT_Theme.h"
#include "game/gameplay/MT_ItemBaseButton.h"

namespace Quillfen::Purrvale::Mewtune {

// A theme's card: the theme's preview background, tinted while the theme is locked.
//
// Prefab fields: those of MT_ItemBaseButton, and "m_bgBtn" (a node with an Image).
class MT_ItemThemeButton final : public MT_ItemBaseButton {
  public:
    static constexpr const char* CLASS_NAME = "MT_ItemThemeButton";
    static constexpr const char* SELECT_SOUND = "event:/Mewtune/changeTheme";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        MT_ItemBaseButton::Reflect(v);
        v("m_bgBtn", m_bgBtn);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    void Setup(const MT_Theme& theme, bool isUnlocked, ItemAction selectItem, ItemAction spendCurrency,
               ItemAction spendAds, std::function<void()> buyItemFailed, ItemAction itemBought);
    void SetBuyedState() override;
    void SetBuyButtons(bool isBuyByAds) override;
    void OnClickSelectSkinBtn() override;

  protected:
    std::string_view AdsPlacement() const override;

  private:
    using MT_ItemBaseButton::Setup;
    void Tint(Engine::Color color);

    Engine::NodeRef m_bgBtn;
};

} // namespace Quillfen::Purrvale::Mewtune
