#pragma once

namespace Engine {

class RenderDevice;

// Something other than a sprite renderer that the world pass draws among the sprites, such
// as a canvas seen through a camera. Items are registered with the render pipeline; each
// frame the ones that draw take their place by sorting order, over the sprites of the same
// order, and items of equal order in the order they were registered.
class WorldDrawItem {
  public:
    // Whether it is drawn this frame.
    virtual bool DrawsInWorld() const = 0;
    virtual int WorldSortingOrder() const = 0;
    virtual void DrawInWorld(RenderDevice& device) const = 0;

  protected:
    ~WorldDrawItem() = default;
};

} // namespace Engine
