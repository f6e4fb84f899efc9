#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class RectTransform;
}

namespace Quillfen::Purrvale::UI {

// Measures the unsafe band at the top of the screen (a notch) once per process and lets
// full-screen popups reach under it while their content stays below it. It sits in every
// scene's popup layer; the first one made keeps itself alive across scenes and the copies
// later scenes bring destroy themselves, so every popup uses the first measurement.
//
// When made it fits `m_safeRect` to the platform's safe area (anchors on the screen's safe
// rectangle, no offsets), then reads the band from its top anchor and the height of
// `m_canvas`, the root canvas it lies in.
//
// Prefab fields: "m_canvas" (a node with a Canvas), "m_safeRect" (a node with a RectTransform).
class UIFixNotchManager : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIFixNotchManager";
    const char* TypeName() const override { return CLASS_NAME; }

    // The live manager; null before the first scene with one.
    static UIFixNotchManager* Instance() { return m_instance; }

    template <class V> void Reflect(V& v) {
        v("m_canvas", m_canvas);
        v("m_safeRect", m_safeRect);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Extends a popup's frame up by the unsafe band, its bottom staying where it is, and
    // lowers the top of its content (optional) by as much, so the content stays in the safe
    // area. Nothing changes on a screen without a notch.
    void FixPopUp(Engine::RectTransform& popupRect, Engine::RectTransform* content) const;

    // The height of the unsafe band in canvas units.
    float SafeAreaTop() const { return m_safeAreaTop; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void FitSafeRect(Engine::RectTransform& safeRect) const;

    static inline UIFixNotchManager* m_instance = nullptr;

    Engine::NodeRef m_canvas;
    Engine::NodeRef m_safeRect;
    float m_safeAreaTop = 0;
};

} // namespace Quillfen::Purrvale::UI
