/*
 * Adds a theme's preview background to the base shop card and colours it by whether the theme is
 * owned. The picture is set first, then the base Setup picks the state and reaches Tint through
 * the overrides here.
 */
#include "game/gameplay/MT_ItemThemeButton.h"

#include <utility>

#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::Mewtune {

void MT_ItemThemeButton::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    MT_ItemBaseButton::OnPrefabLoaded(context);
    UI::CheckReferencedComponent<Engine::Image>(m_bgBtn, "m_bgBtn", "Image", context);
}

void MT_ItemThemeButton::Setup(const MT_Theme& theme, bool isUnlocked, ItemAction selectItem,
                               ItemAction spendCurrency, ItemAction spendAds,
                               std::function<void()> buyItemFailed, ItemAction itemBought) {
    // Looked up by the theme's name, whereas the callbacks identify the theme by its item id.
    if (auto* image = UI::ReferencedComponent<Engine::Image>(m_bgBtn))
        image->SetSprite(ThemeManager::GetPreviewBG(theme.name));
    MT_ItemBaseButton::Setup(theme.itemBase, isUnlocked, std::move(selectItem), std::move(spendCurrency),
                             std::move(spendAds), std::move(buyItemFailed), std::move(itemBought));
}

// Shared by both states, so the colour is the one difference in how they treat the image; without
// an image it does nothing.
void MT_ItemThemeButton::Tint(Engine::Color color) {
    if (auto* image = UI::ReferencedComponent<Engine::Image>(m_bgBtn))
        image->SetColor(color);
}

// The base call hides the buy buttons and marks the card unlocked; the tint is added on top.
void MT_ItemThemeButton::SetBuyedState() {
    MT_ItemBaseButton::SetBuyedState();
    Tint(m_unlockColor);
}

void MT_ItemThemeButton::SetBuyButtons(bool isBuyByAds) {
    MT_ItemBaseButton::SetBuyButtons(isBuyByAds);
    Tint(m_lockColor);
}

// Themes have one fixed sound, with no numbered variants as skins have. It plays before the base
// passes the id to the shop.
void MT_ItemThemeButton::OnClickSelectSkinBtn() {
    SoundManager::Instance()->PlaySound(SELECT_SOUND);
    MT_ItemBaseButton::OnClickSelectSkinBtn();
}

std::string_view MT_ItemThemeButton::AdsPlacement() const {
    return AdsManager::MEWTUNE_UNLOCK_THEME;
}

} // namespace Quillfen::Purrvale::Mewtune
