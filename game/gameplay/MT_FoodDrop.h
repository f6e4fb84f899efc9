#pragma once
#include <memory>

#include "engine/render/Sprite.h"

namespace Engine {
class Node;
}

namespace Quillfen::Purrvale::Mewtune {

class MT_ThemeAsset;
class TileGroup;

// The food drop that replaces a missed group before the continue offer: the group falls a
// short way and vanishes, and the food it held lies where it fell. The run controller puts
// the group back when the drop is reverted.
class MT_FoodDrop {
  public:
    // How far the missed group falls, and in how many seconds.
    static constexpr float DROP_DISTANCE = 2.2f;
    static constexpr float DROP_SPEED = 0.08f;

    // `newFoodDrop` is a food-drop object (a sprite renderer) freshly spawned under the missed
    // tile at its position, `missingGroupPosY` the group's local height and `container` the
    // play field's container, which the fallen food ends up in.
    static void DoDropFood(TileGroup& missingGroup, Engine::Node& newFoodDrop, float missingGroupPosY,
                           Engine::Node& container, const MT_ThemeAsset& theme);
    // A single long tile drops its long food; stacks and normal tiles the normal one.
    static std::shared_ptr<const Engine::Sprite> FoodDropSprite(const TileGroup& tileGroup,
                                                                const MT_ThemeAsset& theme);
};

} // namespace Quillfen::Purrvale::Mewtune
