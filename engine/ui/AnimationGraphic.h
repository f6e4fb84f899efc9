#pragma once
#include "engine/ui/Graphic.h"

namespace Engine {

// Shows the canvas rig and the canvas particle effect on its node (those marked "canvas",
// which the world's sprite pass leaves out) in their place among the other UI graphics. The
// node's pivot is their origin, and one of their units is `unitScale` canvas units: 100, the
// UI's own pixels per unit, shows a rig drawn from UI-sized sprites at their native size.
// The rig and the effect keep their own colours; canvas groups above do not fade them, so a
// fading popup fades its rig through the rig's own alpha. Not a raycast target unless set.
// Prefab fields: "unitScale", "color", "raycastTarget".
class AnimationGraphic final : public Graphic {
  public:
    static constexpr float DEFAULT_UNIT_SCALE = 100;

    AnimationGraphic() { SetRaycastTarget(false); }

    template <class V> void Reflect(V& v) {
        v("unitScale", m_unitScale);
        ReflectGraphic(v);
    }
    const char* TypeName() const override { return "AnimationGraphic"; }

    float UnitScale() const { return m_unitScale; }
    void SetUnitScale(float scale) { m_unitScale = scale; }

    void Draw(RenderDevice& device, const GraphicDrawContext& context) override;

  private:
    float m_unitScale = DEFAULT_UNIT_SCALE;
};

} // namespace Engine
