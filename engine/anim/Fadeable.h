#pragma once

namespace Engine {

// Something whose whole look has one alpha: a rig, a UI canvas group. The animator's fade
// steps fade whichever fadeable component their target node carries, so UI components can
// take part without the animation layer knowing them.
class Fadeable {
  public:
    virtual ~Fadeable() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

} // namespace Engine
