#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

class RectTransform;

// Clips everything below its node to the node's rectangle (its upright box on screen, when
// turned), for drawing and for the pointer alike: a point outside the mask reaches nothing
// below it. Masks inside masks clip to where they overlap.
class RectMask final : public Behaviour {
  public:
    const char* TypeName() const override { return "RectMask"; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    RectTransform* m_rect = nullptr;
};

} // namespace Engine
