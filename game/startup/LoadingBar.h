#pragma once
#include "engine/anim/Tween.h"
#include "engine/core/Node.h"

namespace Quillfen::Purrvale {

// A loading bar as the loading screens show it: a filled image, the percentage beside it
// and an icon that slides along the bar, each moving to a new value over ANIMATION_SECONDS.
// A part the screen does not have is left out.
class LoadingBar {
  public:
    static constexpr float ANIMATION_SECONDS = 0.2f;
    static constexpr const char* PERCENT_STRING = "%";

    // The node of a filled Image, of a Text, and the icon.
    Engine::NodeRef Fill;
    Engine::NodeRef PercentText;
    Engine::NodeRef Icon;
    // The icon's travel in the bar's local units: at value p it sits at x = (p − 0.5) × this.
    float IconDistance = 680.0f;

    // Moves the bar to `value` (0..1); the text shows the whole percent.
    void Show(float value);

  private:
    Engine::Tween m_fillTween;
    Engine::Tween m_iconTween;
};

} // namespace Quillfen::Purrvale
