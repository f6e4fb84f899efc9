/*
 * Registers a mask on its node's rectangle unless one is already there, and on destruction removes
 * only itself.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void RectMask::Awake() {
    m_rect = &RectTransform::Require(*GetNode());
    if (!m_rect->m_mask)
        m_rect->m_mask = this;
}

void RectMask::OnDestroy() {
    if (m_rect && m_rect->m_mask == this)
        m_rect->m_mask = nullptr;
}

} // namespace Engine
