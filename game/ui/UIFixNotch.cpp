/*
 * FixPopUp adds to the frame's present offset, so it must run once per popup, which is why Start
 * calls it: with a band of 40 a second call would raise the top by 80 in all.
 */
#include "game/ui/UIFixNotch.h"

#include "engine/ui/RectTransform.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIFixNotchManager.h"

namespace Quillfen::Purrvale::UI {

void UIFixNotch::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    // An unset frame is an error, while an unset content is passed on as null and left alone.
    if (!m_popupRect)
        context.Fail("field 'm_popupRect' must name the popup's frame");
    CheckReferencedComponent<Engine::RectTransform>(m_popupRect, "m_popupRect", "RectTransform", context);
    CheckReferencedComponent<Engine::RectTransform>(m_content, "m_content", "RectTransform", context);
}

void UIFixNotch::Start() {
    UIFixNotchManager* manager = UIFixNotchManager::Instance();
    auto* frame = ReferencedComponent<Engine::RectTransform>(m_popupRect);
    if (manager && frame)
        manager->FixPopUp(*frame, ReferencedComponent<Engine::RectTransform>(m_content));
}

} // namespace Quillfen::Purrvale::UI
