#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Quillfen::Purrvale::UI {

// Lets a full-screen popup's frame reach under the notch while its content stays in the safe
// area, once, when the popup first starts (see UIFixNotchManager::FixPopUp).
//
// Prefab fields: "m_popupRect" (the frame), "m_content" (optional), nodes with a RectTransform.
class UIFixNotch : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIFixNotch";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_popupRect", m_popupRect);
        v("m_content", m_content);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

  protected:
    void Start() override;

  private:
    Engine::NodeRef m_popupRect;
    Engine::NodeRef m_content;
};

} // namespace Quillfen::Purrvale::UI
