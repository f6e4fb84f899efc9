/*
 * Each enable looks up the rig afresh and starts a routine that plays the intro, waits for its
 * length and then sets the loop. The optional fade runs alongside that routine.
 */
#include "game/ui/UIAnimPopup.h"

#include "engine/anim/RigRenderer.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UISpineAnim.h"

namespace Quillfen::Purrvale::UI {

void UIAnimPopup::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::RigRenderer>(m_uiAnim, "m_uiAnim", "RigRenderer", context);
}

Engine::RigRenderer* UIAnimPopup::Rig() const {
    return ReferencedComponent<Engine::RigRenderer>(m_uiAnim);
}

void UIAnimPopup::OnEnable() {
    Engine::RigRenderer* rig = Rig();
    if (!rig)
        return;
    StartRoutine(Play(*rig));
    if (m_isFadeAnim)
        UISpineAnim::FadeIn(*rig, FADE_DELAY, FADE_SECONDS);
}

Engine::Routine UIAnimPopup::Play(Engine::RigRenderer& rig) {
    // A rig below this node wakes after it and has its rig data by the next frame.
    if (!rig.IsActiveAndEnabled())
        co_await Engine::NextFrame();
    rig.SetAnimation(INTRO_ANIMATION, false);
    // SetAnimation does not wait, so the routine sleeps for the intro's own length; without this
    // the loop would replace the intro at once.
    co_await Engine::WaitForSeconds(rig.AnimationDuration(INTRO_ANIMATION));
    rig.SetAnimation(LOOP_ANIMATION, true);
}

void UIAnimPopup::ClosePopUp() {
    if (Engine::RigRenderer* rig = Rig())
        rig->ClearAnimation();
}

} // namespace Quillfen::Purrvale::UI
