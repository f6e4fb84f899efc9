/*
 * Combines a graphic's colours and claims its node's rectangle on waking, so the first graphic to
 * wake there is the one recorded.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Color Graphic::DrawColor(float alpha) const {
    return {m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b, m_color.a * m_tint.a * alpha};
}

void Graphic::Awake() {
    m_rect = &RectTransform::Require(*GetNode());
    if (!m_rect->m_graphic) {
        m_rect->m_graphic = this;
        return;
    }
    Log::Warn("node '" + GetNode()->Path() + "' already shows a graphic; its " + TypeName() +
              " is not drawn");
}

void Graphic::OnDestroy() {
    // A refused second graphic must leave the first one's claim alone.
    if (m_rect && m_rect->m_graphic == this)
        m_rect->m_graphic = nullptr;
}

} // namespace Engine
