#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/io/ComponentLoadContext.h"

namespace Quillfen::Purrvale::UI {

// A button that opens a popup by its asset path, growing in over the popups already open, so a
// board can offer a further board without code of its own. On a node with a Button.
//
// Prefab field: "m_popupPath" (the popup's asset path).
class UIButtonOpenPopUp : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIButtonOpenPopUp";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) { v("m_popupPath", m_popupPath); }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Opens the popup; nothing without a popup layer.
    void Open();

  protected:
    void Awake() override;

  private:
    std::string m_popupPath;
};

} // namespace Quillfen::Purrvale::UI
