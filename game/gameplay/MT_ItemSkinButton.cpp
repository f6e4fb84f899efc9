/*
 * Adds a skin preview to the base shop card and keeps its colour in step with the locked state.
 * The base Setup does the common work and calls back into the overrides here, so the preview is
 * tinted before it is given its skin.
 */
#include "game/gameplay/MT_ItemSkinButton.h"

#include <string>
#include <utility>

#include "engine/core/Random.h"
#include "game/audio/SoundManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIAnimPreview.h"

namespace Quillfen::Purrvale::Mewtune {

void MT_ItemSkinButton::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    // This method hides the base one, so the base references are checked only because of this
    // call.
    MT_ItemBaseButton::OnPrefabLoaded(context);
    UI::CheckReferencedComponent<UI::UIAnimPreview>(m_preview, "m_preview", "UIAnimPreview", context);
}

UI::UIAnimPreview* MT_ItemSkinButton::Preview() const {
    return UI::ReferencedComponent<UI::UIAnimPreview>(m_preview);
}

void MT_ItemSkinButton::Setup(const MT_Skin& skin, bool isUnlocked, ItemAction selectItem,
                              ItemAction spendCurrency, ItemAction spendAds,
                              std::function<void()> buyItemFailed, ItemAction itemBought) {
    MT_ItemBaseButton::Setup(skin.itemBase, isUnlocked, std::move(selectItem), std::move(spendCurrency),
                             std::move(spendAds), std::move(buyItemFailed), std::move(itemBought));
    if (UI::UIAnimPreview* preview = Preview())
        preview->ChangeSkin(skin.skinName);
}

// Reached from the base Setup for an owned skin, and also usable later when a locked one is
// bought.
void MT_ItemSkinButton::SetBuyedState() {
    MT_ItemBaseButton::SetBuyedState();
    if (UI::UIAnimPreview* preview = Preview())
        preview->ChangeColor(m_unlockColor);
}

void MT_ItemSkinButton::SetBuyButtons(bool isBuyByAds) {
    MT_ItemBaseButton::SetBuyButtons(isBuyByAds);
    if (UI::UIAnimPreview* preview = Preview())
        preview->ChangeColor(m_lockColor);
}

void MT_ItemSkinButton::OnClickSelectSkinBtn() {
    // The upper bound is exclusive: Range(1, 5) gives 1 to 4, and a 3 plays
    // "event:/Mewtune/changeSkin3".
    const int variant = Engine::Random::Range(1, SELECT_SOUND_VARIANTS + 1);
    SoundManager::Instance()->PlaySound(std::string(SELECT_SOUND) + std::to_string(variant));
    // The sound plays on each tap, even when no select callback is set; the base then reports the
    // item's id.
    MT_ItemBaseButton::OnClickSelectSkinBtn();
}

std::string_view MT_ItemSkinButton::AdsPlacement() const {
    return AdsManager::MEWTUNE_UNLOCK_CAT;
}

} // namespace Quillfen::Purrvale::Mewtune
