#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class RigRenderer;
}

namespace Quillfen::Purrvale::UI {

// Fades an interface rig in each time its object is shown, so it never pops in at full
// strength.
//
// Prefab field: "m_uiAnim" (a node with a RigRenderer).
class UISpineAnim : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UISpineAnim";
    static constexpr float FADE_DELAY = 0.16f;
    static constexpr float FADE_SECONDS = 0.34f;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) { v("m_uiAnim", m_uiAnim); }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Makes the rig white and clear, then fades it to opaque over `seconds` after `delay`.
    static void FadeIn(Engine::RigRenderer& rig, float delay, float seconds);

  protected:
    void OnEnable() override;

  private:
    Engine::NodeRef m_uiAnim;
};

} // namespace Quillfen::Purrvale::UI
