/*
 * Starts a fade whenever the component is enabled; FadeIn is static, so it can also run on a rig
 * without this component.
 */
#include "game/ui/UISpineAnim.h"

#include "engine/anim/RigRenderer.h"
#include "engine/anim/Tween.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

void UISpineAnim::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::RigRenderer>(m_uiAnim, "m_uiAnim", "RigRenderer", context);
}

void UISpineAnim::OnEnable() {
    if (auto* rig = ReferencedComponent<Engine::RigRenderer>(m_uiAnim))
        FadeIn(*rig, FADE_DELAY, FADE_SECONDS);
}

void UISpineAnim::FadeIn(Engine::RigRenderer& rig, float delay, float seconds) {
    rig.SetColor(Engine::Color::White());
    rig.SetAlpha(0);
    // The callbacks hold the rig by reference, so it must outlive the fade. OnEnable's times make
    // it opaque after 0.16 + 0.34 = 0.5 seconds.
    Engine::Tween::Fade(
        rig.GetNode(), [&rig] { return rig.Alpha(); }, [&rig](float alpha) { rig.SetAlpha(alpha); }, 1,
        seconds)
        .SetDelay(delay);
}

} // namespace Quillfen::Purrvale::UI
