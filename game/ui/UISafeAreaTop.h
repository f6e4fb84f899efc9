#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Quillfen::Purrvale::UI {

// Brings an element at the top of a screen down out of the unsafe band of a notched phone
// (Engine::Screen::SafeArea): a rectangle stretched over its parent's height keeps its bottom
// and has its top edge lowered by the band; any other is moved down by the band. The band is
// measured in the element's canvas units. Applied when the element wakes, so the boards
// around it lay themselves out against the lowered place from their first frame, and again
// whenever the screen or its safe area changes.
//
// On a node with a RectTransform; no prefab fields.
class UISafeAreaTop final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UISafeAreaTop";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V&) {}

    // Places the element for the screen as it is now.
    void Apply();
    // The height of the unsafe band in the element's canvas units; 0 outside a canvas.
    float BandInCanvasUnits() const;

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool m_stretched = false;
    // The scene's anchored position (a placed element) or top offset (a stretched one).
    Engine::Vec2 m_scene;
    bool m_known = false;
    int m_appliedForWidth = 0;
    int m_appliedForHeight = 0;
    int m_appliedForSafeTop = 0;
};

} // namespace Quillfen::Purrvale::UI
