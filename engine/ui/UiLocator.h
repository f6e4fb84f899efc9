#pragma once
#include <optional>

#include "engine/core/Math.h"

namespace Engine {

class Node;

// Where UI nodes are on screen, for taps aimed at a node by its path (test harness, timed
// input scripts): the app installs ScreenCentreOf as its node locator's resolver.
class UiLocator {
  public:
    // The centre of the node's rectangle in screen pixels, laid out now; nothing when the
    // node has no rectangle or is in no canvas.
    static std::optional<Vec2> ScreenCentreOf(const Node& node);
};

} // namespace Engine
