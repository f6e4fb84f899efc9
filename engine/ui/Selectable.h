#pragma once
#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class Graphic;

// How a control shows that it is pressed or disabled.
enum class SelectionTransition {
    None,
    // The target graphic is tinted by the normal, pressed or disabled colour.
    ColorTint,
    // The node shrinks to the pressed scale while held and springs back on release.
    Scale,
};

// The base of the controls the pointer works (buttons, toggles, scrollbars): whether it
// responds, and the press feedback. A control responds when it is interactable and no
// canvas group above it says otherwise. The target graphic defaults to the graphic on the
// control's own node. The feedback runs on unscaled time, so it also works while the game
// is paused. Prefab fields: "interactable", "transition" (0 none, 1 colour tint, 2 scale),
// "targetGraphic" (a node reference), "normalColor", "pressedColor", "disabledColor",
// "pressedScale", "transitionDuration".
class Selectable : public Behaviour, public PointerDownHandler, public PointerUpHandler {
  public:
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed; }

    SelectionTransition Transition() const { return m_transition; }
    void SetTransition(SelectionTransition transition) { m_transition = transition; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

  protected:
    template <class V> void ReflectSelectable(V& v) {
        v("interactable", m_interactable);
        v("transition", m_transition);
        v("targetGraphic", m_targetGraphic);
        v("normalColor", m_normalColor);
        v("pressedColor", m_pressedColor);
        v("disabledColor", m_disabledColor);
        v("pressedScale", m_pressedScale);
        v("transitionDuration", m_transitionDuration);
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    Graphic* TargetGraphic() const;
    void ShowState();
    void ScaleTo(Vec3 scale);

    bool m_interactable = true;
    SelectionTransition m_transition = SelectionTransition::ColorTint;
    NodeRef m_targetGraphic;
    Color m_normalColor = Color::White();
    Color m_pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color m_disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float m_pressedScale = 0.92f;
    float m_transitionDuration = 0.08f;

    bool m_pressed = false;
    bool m_scaledDown = false;
    Vec3 m_restScale = Vec3::One();
    Tween m_scaleTween;
};

} // namespace Engine
