/*
 * Splits closing into starting the animation and the ClosePopUp call, joined by the state-end
 * callback that Awake connects. Both the animated and the immediate path end in DisablePopUp,
 * which is virtual, so an override affects both.
 */
#include "game/ui/MT_UIPopUp.h"

#include "engine/anim/Animator.h"
#include "game/audio/SoundManager.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

void MT_UIPopUp::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIPopUp::OnPrefabLoaded(context);
    CheckReferencedComponent<Engine::Animator>(m_anim, "m_anim", "Animator", context);
}

Engine::Animator* MT_UIPopUp::Anim() const {
    return ReferencedComponent<Engine::Animator>(m_anim);
}

void MT_UIPopUp::Awake() {
    ListenToCloseButton([this] { OnClickCloseBtn(); });
    if (Engine::Animator* anim = Anim())
        anim->OnStateEnd(CLOSE_TRIGGER, [this] { DisablePopUp(); });
}

void MT_UIPopUp::OnClickCloseBtn() {
    // The tap clicks at once; the close that follows the animation is silent.
    SoundManager::Instance()->PlayButtonSound();
    PlayCloseAnimation();
}

void MT_UIPopUp::PlayCloseAnimation() {
    // An inactive or disabled animator would not play to the end of the state, so the callback
    // would not come and the popup would stay open.
    if (Engine::Animator* anim = Anim(); anim && anim->IsActiveAndEnabled())
        anim->SetTrigger(CLOSE_TRIGGER);
    else
        DisablePopUp();
}

void MT_UIPopUp::DisablePopUp() {
    ClosePopUp(false, false);
}

} // namespace Quillfen::Purrvale::UI
