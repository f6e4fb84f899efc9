#include "game/ui/MT_RewardSkinView.h"

#include "engine/anim/RigRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::Mewtune {

void MT_RewardSkinView::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UI::CheckReferencedComponent<Engine::RigRenderer>(m_anim, "m_anim", "RigRenderer", context);
}

bool MT_RewardSkinView::DressCat(const Engine::NodeRef& cat, std::string_view skinName) {
    auto* rig = UI::ReferencedComponent<Engine::RigRenderer>(cat);
    if (!rig || !rig->SetSkin(skinName))
        return false;
    rig->Refresh();
    return true;
}

void MT_RewardSkinView::ShowReward(std::string_view skinName) {
    DressCat(m_anim, skinName);
    Engine::RectTransform::Require(*GetNode()).SetAnchoredPosition({0, 0});
    GetNode()->SetLocalScale(Engine::Vec3::One());
}

} // namespace Quillfen::Purrvale::Mewtune
