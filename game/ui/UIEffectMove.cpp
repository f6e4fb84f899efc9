/*
 * A flight goes through ResetPos, then Active(true), then DisableContent on landing. The handle of
 * the delayed hide is shared between the last and the next ResetPos, which cancels it.
 */
#include "game/ui/UIEffectMove.h"

#include "engine/anim/ParticleEffect.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

void UIEffectMove::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<Engine::ParticleEffect>(m_fx, "m_fx", "ParticleEffect", context);
}

void UIEffectMove::Init() {
    if (m_isInitialized)
        return;
    // The start is read once, before the effect has moved; reading it again after a flight with no
    // `m_startPos` would give the landing place.
    m_isInitialized = true;
    m_trans = GetNode();
    const Engine::Node* start = m_startPos ? m_startPos.Get() : GetNode();
    m_originalPos = start->WorldPosition();
}

void UIEffectMove::ResetPos() {
    Init();
    // A hide left from the last flight would switch this one off midway: after landing at 0 s and
    // restarting at 1.5 s, it would strike 0.5 s in.
    StopRoutine(m_hideRoutine);
    GetNode()->SetWorldPosition(m_originalPos);
    if (Engine::Node* content = m_content.Get()) {
        content->SetLocalScale(Engine::Vec3::One());
        content->SetActive(true);
    }
    StopParticles();
}

void UIEffectMove::Active(bool isActive) {
    GetNode()->SetActive(isActive);
    if (!isActive)
        return;
    if (auto* fx = ReferencedComponent<Engine::ParticleEffect>(m_fx))
        fx->Play();
}

void UIEffectMove::DisableContent() {
    if (Engine::Node* content = m_content.Get())
        content->SetActive(false);
    StopRoutine(m_hideRoutine);
    m_hideRoutine = StartRoutine(HideLater());
    // An effect already hidden has nothing left to finish.
    if (!m_hideRoutine)
        GetNode()->SetActive(false);
}

Engine::Routine UIEffectMove::HideLater() {
    co_await Engine::WaitForSeconds(DISABLE_DELAY);
    GetNode()->SetActive(false);
}

void UIEffectMove::StopParticles() {
    if (auto* fx = ReferencedComponent<Engine::ParticleEffect>(m_fx)) {
        fx->Stop();
        fx->Clear();
    }
}

} // namespace Quillfen::Purrvale::UI
