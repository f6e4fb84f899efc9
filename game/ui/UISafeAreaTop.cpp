/*
 * Lowers an element by the screen's top inset. Update compares the screen with the one last placed
 * for and calls Apply on a difference; each placement starts from the scene's own position, so
 * bands do not add up.
 */
#include "game/ui/UISafeAreaTop.h"

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Quillfen::Purrvale::UI {

void UISafeAreaTop::Awake() {
    Apply();
}

void UISafeAreaTop::Update() {
    if (Engine::Screen::Width() != m_appliedForWidth || Engine::Screen::Height() != m_appliedForHeight ||
        Engine::Screen::SafeArea().Y != m_appliedForSafeTop)
        Apply();
}

float UISafeAreaTop::BandInCanvasUnits() const {
    const auto* rect = GetNode()->GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas || !(canvas->ScaleFactor() > 0))
        return 0;
    // Pixels become canvas units: 90 pixels at a scale factor of 1.5 are 60 units.
    return static_cast<float>(Engine::Screen::SafeArea().Y) / canvas->ScaleFactor();
}

void UISafeAreaTop::Apply() {
    m_appliedForWidth = Engine::Screen::Width();
    m_appliedForHeight = Engine::Screen::Height();
    m_appliedForSafeTop = Engine::Screen::SafeArea().Y;
    auto* rect = GetNode()->GetComponent<Engine::RectTransform>();
    if (!rect)
        return;
    // Taken on the first pass only, since afterwards the rectangle holds the lowered place.
    // Anchors that differ in y mean a stretched element.
    if (!m_known) {
        m_stretched = rect->AnchorMin().y != rect->AnchorMax().y;
        m_scene = m_stretched ? rect->OffsetMax() : rect->AnchoredPosition();
        m_known = true;
    }
    const float band = BandInCanvasUnits();
    if (m_stretched)
        rect->SetOffsetMax({m_scene.x, m_scene.y - band});
    else
        rect->SetAnchoredPosition({m_scene.x, m_scene.y - band});
}

} // namespace Quillfen::Purrvale::UI
