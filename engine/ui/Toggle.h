#pragma once
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A switch: a click turns it over. It shows its state by activating the "on" graphic while
// on and the "off" graphic while off (either may be left unset). OnValueChanged hears every
// change made by a click or by SetIsOn; SetIsOnWithoutNotify changes the state and its
// graphics silently, for showing a saved setting. Prefab fields: "isOn", "onGraphic",
// "offGraphic" (node references) and those of Selectable.
class Toggle final : public Selectable, public PointerClickHandler {
  public:
    template <class V> void Reflect(V& v) {
        v("isOn", m_isOn);
        v("onGraphic", m_onGraphic);
        v("offGraphic", m_offGraphic);
        ReflectSelectable(v);
    }
    const char* TypeName() const override { return "Toggle"; }

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Signal<bool>& OnValueChanged() { return m_onValueChanged; }
    // The nodes shown while on and while off; null for none.
    void SetGraphics(Node* on, Node* off);

    void OnPointerClick(PointerEventData& event) override;

  protected:
    void OnEnable() override;

  private:
    void ShowIsOn();

    bool m_isOn = false;
    NodeRef m_onGraphic;
    NodeRef m_offGraphic;
    Signal<bool> m_onValueChanged;
};

} // namespace Engine
