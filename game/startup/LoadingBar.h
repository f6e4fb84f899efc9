#pragma once
#include "engine/anim/Tween.h"
#include "engine/core/Node.h"

namespace Quillfen::Purrvale {

// A loading bar as the loading screens show it: a filled image, the percentage beside it
// and an icon that slides along the bar. One value moves to each new target over
// ANIMATION_SECONDS and all three are drawn from it, so the label always reads what the
// bar shows. A part the screen does not have is left out.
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

    LoadingBar() = default;
    ~LoadingBar() { m_tween.Kill(); }
    LoadingBar(const LoadingBar&) = delete;
    LoadingBar& operator=(const LoadingBar&) = delete;

    // Moves the bar to `value` (0..1).
    void Show(float value);
    // What the bar shows now, and what it is moving to.
    float Shown() const { return m_shown; }
    float Target() const { return m_target; }
    // The bar has arrived at its last target.
    bool IsSettled() const { return m_shown == m_target; }
    // The whole percent the label gives for a value.
    static int Percent(float value);

  private:
    void Draw(float value);
    // The node the tween belongs to, so it ends with the screen.
    const Engine::Node* AnyPart() const;

    Engine::Tween m_tween;
    float m_shown = -1.0f;
    float m_target = -1.0f;
    int m_drawnPercent = -1;
};

} // namespace Quillfen::Purrvale
