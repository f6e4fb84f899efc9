/*
 * Finds the middle of a node's screen rectangle by adding half its width and height to its corner.
 */
#include "engine/ui/UiLocator.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

std::optional<Vec2> UiLocator::ScreenCentreOf(const Node& node) {
    const RectTransform* rect = node.GetComponent<RectTransform>();
    if (!rect || !rect->GetCanvas())
        return std::nullopt;
    const RectF screen = rect->ScreenRect();
    return Vec2{screen.X + screen.W / 2, screen.Y + screen.H / 2};
}

} // namespace Engine
