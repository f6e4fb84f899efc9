/*
 * Sets the match weight once, in Awake, unless the prefab asks for manual scaling; DoScale does
 * not check that flag, so a direct call still applies.
 */
#include "game/ui/CanvasAutoScaler.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "game/ui/MainGameUtils.h"

namespace Quillfen::Purrvale::UI {

void CanvasAutoScaler::Awake() {
    if (!m_isManualScale)
        DoScale();
}

void CanvasAutoScaler::DoScale() {
    if (auto* canvas = GetNode()->GetComponent<Engine::Canvas>())
        canvas->SetMatchWidthOrHeight(MainGameUtils::isTablet() ? m_scaleTablet : m_scaleMobile);
}

} // namespace Quillfen::Purrvale::UI
