/*
 * Each override runs the base version for the body first, then does the same to the tail if there
 * is one. Idle animations stay with the base class and play on the body's rig alone.
 */
#include "game/ui/UICatAnimPreview.h"

#include "engine/anim/RigRenderer.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

void UICatAnimPreview::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIAnimPreview::OnPrefabLoaded(context);
    CheckReferencedComponent<Engine::RigRenderer>(m_tail, "m_tail", "RigRenderer", context);
}

void UICatAnimPreview::ChangeSkin(std::string_view skinName) {
    UIAnimPreview::ChangeSkin(skinName);
    if (auto* tail = ReferencedComponent<Engine::RigRenderer>(m_tail))
        PutSkin(*tail, skinName);
}

void UICatAnimPreview::ChangeColor(Engine::Color newColor) {
    UIAnimPreview::ChangeColor(newColor);
    if (auto* tail = ReferencedComponent<Engine::RigRenderer>(m_tail))
        tail->SetColor(newColor);
}

} // namespace Quillfen::Purrvale::UI
