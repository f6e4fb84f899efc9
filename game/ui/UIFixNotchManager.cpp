#include "game/ui/UIFixNotchManager.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

void UIFixNotchManager::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    if (!m_canvas || !m_safeRect)
        context.Fail("fields 'm_canvas' and 'm_safeRect' must name nodes");
    CheckReferencedComponent<Engine::Canvas>(m_canvas, "m_canvas", "Canvas", context);
    CheckReferencedComponent<Engine::RectTransform>(m_safeRect, "m_safeRect", "RectTransform", context);
}

void UIFixNotchManager::Awake() {
    if (m_instance && m_instance != this) {
        Engine::Node::Destroy(GetNode());
        return;
    }
    m_instance = this;
    // Measured while the scene's canvas is there; the manager outlives it.
    auto* canvas = ReferencedComponent<Engine::Canvas>(m_canvas);
    auto* safeRect = ReferencedComponent<Engine::RectTransform>(m_safeRect);
    if (!canvas || !safeRect)
        return;
    FitSafeRect(*safeRect);
    m_safeAreaTop = (1 - safeRect->AnchorMax().y) * canvas->Size().y;
}

void UIFixNotchManager::Start() {
    if (m_instance != this)
        return;
    // Moved out of the popup layer here rather than when made: the layer is still waking
    // its children then, one by one.
    GetNode()->SetParent(nullptr);
    Engine::SceneManager::KeepAlive(GetNode());
}

void UIFixNotchManager::OnDestroy() {
    if (m_instance == this)
        m_instance = nullptr;
}

void UIFixNotchManager::FitSafeRect(Engine::RectTransform& safeRect) const {
    const Engine::ScreenRect safe = Engine::Screen::SafeArea();
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // Screen pixels run down from the top; anchors run up from the bottom.
    safeRect.SetAnchors(
        {static_cast<float>(safe.X) / width, 1 - static_cast<float>(safe.Y + safe.Height) / height},
        {static_cast<float>(safe.X + safe.Width) / width, 1 - static_cast<float>(safe.Y) / height});
    safeRect.SetSizeDelta({});
    safeRect.SetAnchoredPosition({});
}

void UIFixNotchManager::FixPopUp(Engine::RectTransform& popupRect, Engine::RectTransform* content) const {
    const Engine::Vec2 top = popupRect.OffsetMax();
    popupRect.SetOffsetMax({top.x, top.y + m_safeAreaTop});
    if (content) {
        const Engine::Vec2 contentTop = content->OffsetMax();
        content->SetOffsetMax({contentTop.x, contentTop.y - m_safeAreaTop});
    }
}

} // namespace Quillfen::Purrvale::UI
