/*
 * Start connects to the rig's completion signal, whose handler only raises a flag; Update lowers
 * the flag and moves on to the next name. The token from Start lets OnDestroy take the handler,
 * which holds this object, off the signal.
 */
#include "game/ui/UIAnimPreview.h"

#include "engine/anim/RigRenderer.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

void UIAnimPreview::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::RigRenderer>(m_anim, "m_anim", "RigRenderer", context);
}

Engine::RigRenderer* UIAnimPreview::Anim() const {
    return ReferencedComponent<Engine::RigRenderer>(m_anim);
}

void UIAnimPreview::Start() {
    Engine::RigRenderer* rig = Anim();
    // With one name or none nothing is connected, so the flag stays down and Update has nothing to
    // do.
    if (!rig || m_idleAnims.size() < 2)
        return;
    m_completedToken = rig->Completed().Connect([this](const std::string&) { m_playNext = true; });
    PlayNextAnim();
}

void UIAnimPreview::Update() {
    if (m_playNext) {
        m_playNext = false;
        PlayNextAnim();
    }
}

void UIAnimPreview::OnDestroy() {
    if (Engine::RigRenderer* rig = Anim(); rig && m_completedToken)
        rig->Completed().Disconnect(m_completedToken);
}

void UIAnimPreview::PlayNextAnim() {
    Engine::RigRenderer* rig = Anim();
    if (!rig || m_idleAnims.empty())
        return;
    // The index starts at -1, so the first step lands on 0; three names then run 0, 1, 2, 0. The
    // empty check above keeps the modulo from dividing by zero.
    m_idleAnimIndex = (m_idleAnimIndex + 1) % static_cast<int>(m_idleAnims.size());
    rig->SetAnimation(m_idleAnims[static_cast<std::size_t>(m_idleAnimIndex)], true);
}

void UIAnimPreview::PutSkin(Engine::RigRenderer& rig, std::string_view skinName) {
    rig.SetSkin(skinName);
    rig.SetSlotsToSetupPose();
    rig.Refresh();
}

void UIAnimPreview::ChangeSkin(std::string_view skinName) {
    if (Engine::RigRenderer* rig = Anim())
        PutSkin(*rig, skinName);
}

void UIAnimPreview::ChangeColor(Engine::Color newColor) {
    if (Engine::RigRenderer* rig = Anim())
        rig->SetColor(newColor);
}

} // namespace Quillfen::Purrvale::UI
