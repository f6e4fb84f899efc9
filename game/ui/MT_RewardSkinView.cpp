/*
 * Dresses a cat preview in a named skin and, for a reveal, puts the view at its anchor point at
 * full scale. DressCat is static and reads no member, so other code can dress a preview of its own
 * by passing its node.
 */
#include "game/ui/MT_RewardSkinView.h"

#include "engine/ui/RectTransform.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UICatAnimPreview.h"

namespace Quillfen::Purrvale::Mewtune {

void MT_RewardSkinView::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UI::CheckReferencedComponent<UI::UICatAnimPreview>(m_anim, "m_anim", "UICatAnimPreview", context);
}

void MT_RewardSkinView::DressCat(const Engine::NodeRef& cat, std::string_view skinName) {
    if (auto* preview = UI::ReferencedComponent<UI::UICatAnimPreview>(cat))
        preview->ChangeSkin(skinName);
}

void MT_RewardSkinView::ShowReward(std::string_view skinName) {
    DressCat(m_anim, skinName);
    Engine::RectTransform::Require(*GetNode()).SetAnchoredPosition({0, 0});
    GetNode()->SetLocalScale(Engine::Vec3::One());
}

} // namespace Quillfen::Purrvale::Mewtune
