#pragma once
#include "engine/core/Behaviour.h"

namespace Quillfen::Purrvale::UI {

// Picks the canvas's width-or-height match by the screen's shape when the canvas is made:
// phones fit the layout's width, tablet shapes (see MainGameUtils::isTablet) its height, so
// a tablet does not blow the layout up past the top and bottom of the screen.
//
// Prefab fields: "m_isManualScale" (leave the canvas as it is), "m_scaleTablet",
// "m_scaleMobile" (match weights: 0 fits the width, 1 the height).
class CanvasAutoScaler : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "CanvasAutoScaler";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_isManualScale", m_isManualScale);
        v("m_scaleTablet", m_scaleTablet);
        v("m_scaleMobile", m_scaleMobile);
    }

    // Sets the match weight of the canvas on this node for the current screen.
    void DoScale();

  protected:
    void Awake() override;

  private:
    bool m_isManualScale = false;
    float m_scaleTablet = 1;
    float m_scaleMobile = 0;
};

} // namespace Quillfen::Purrvale::UI
