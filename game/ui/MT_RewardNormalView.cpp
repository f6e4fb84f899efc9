/*
 * Fills in the icon and amount, and for a reveal also resets the layout. Both public ways of
 * showing a reward go through SetIconAndAmount; ShowReward then adjusts the icon and the view,
 * while ShowRewardNoneResize stops there.
 */
#include "game/ui/MT_RewardNormalView.h"

#include <string>
#include <utility>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::Mewtune {

void MT_RewardNormalView::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UI::CheckReferencedComponent<Engine::Image>(m_icon, "m_icon", "Image", context);
    UI::CheckReferencedComponent<Engine::Text>(m_amount, "m_amount", "Text", context);
}

void MT_RewardNormalView::SetIconAndAmount(std::shared_ptr<const Engine::Sprite> icon, int amount) {
    if (auto* image = UI::ReferencedComponent<Engine::Image>(m_icon))
        image->SetSprite(std::move(icon));
    if (Engine::Node* back = m_amountBack.Get())
        back->SetActive(amount != 0);
    if (Engine::Node* text = m_amount.Get()) {
        // Switched on every call, so a reused view recovers: an amount of 0 hides the label, and a
        // later 50 shows it again with the new text.
        text->SetActive(amount != 0);
        if (amount != 0)
            text->GetComponent<Engine::Text>()->SetText(std::to_string(amount));
    }
}

void MT_RewardNormalView::ShowReward(std::shared_ptr<const Engine::Sprite> icon, int amount) {
    SetIconAndAmount(std::move(icon), amount);
    if (Engine::Node* iconNode = m_icon.Get()) {
        auto& rect = Engine::RectTransform::Require(*iconNode);
        // An icon 120 wide keeps that width and gets a height of 99; with an amount of 0 its size
        // stays and only its position changes.
        if (amount != 0)
            rect.SetSizeDelta({rect.SizeDelta().x, MAX_ICON_HEIGHT});
        else
            rect.SetAnchoredPosition({0, 0});
    }
    Engine::RectTransform::Require(*GetNode()).SetAnchoredPosition({0, 0});
    GetNode()->SetLocalScale(Engine::Vec3::One());
}

void MT_RewardNormalView::ShowRewardNoneResize(std::shared_ptr<const Engine::Sprite> icon, int amount) {
    SetIconAndAmount(std::move(icon), amount);
}

} // namespace Quillfen::Purrvale::Mewtune
