/*
 * Links a group to its node's RectTransform: the first to wake takes the empty slot and alone
 * clears it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void CanvasGroup::Awake() {
    m_rect = &RectTransform::Require(*GetNode());
    if (!m_rect->m_group)
        m_rect->m_group = this;
}

void CanvasGroup::OnDestroy() {
    if (m_rect && m_rect->m_group == this)
        m_rect->m_group = nullptr;
}

} // namespace Engine
