#include "game/gameplay/CatSkinController.h"

#include "engine/anim/RigRenderer.h"

namespace Quillfen::Purrvale::Mewtune {

void CatSkinController::ViewSkin(std::string_view skinName) {
    CurrentSkin = skinName;
    auto* cat = m_anim ? m_anim->GetComponent<Engine::RigRenderer>() : nullptr;
    auto* tail = m_tail ? m_tail->GetComponent<Engine::RigRenderer>() : nullptr;
    if (cat)
        cat->SetSkin(skinName);
    if (!tail)
        return;
    if (tail != cat)
        tail->SetSkin(skinName);
    // The skin's images must show now, not at the next pose, so a preview is never a frame
    // behind the shop's selection.
    tail->SetSlotsToSetupPose();
    tail->Refresh();
}

} // namespace Quillfen::Purrvale::Mewtune
