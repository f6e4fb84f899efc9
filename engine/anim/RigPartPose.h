#pragma once
#include "engine/core/Math.h"

namespace Engine {

// Where a rig part is and how it looks: its transform relative to its parent part, its
// tint (alpha included) and the image it shows (an index into the rig's images, -1 none).
struct RigPartPose {
    Vec2 Position{};
    float Rotation = 0; // degrees, counter-clockwise
    Vec2 Scale{1, 1};
    Color Tint = Color::White();
    int Image = -1;
};

} // namespace Engine
