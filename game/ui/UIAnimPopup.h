#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class RigRenderer;
}

namespace Quillfen::Purrvale::UI {

// Plays a popup's rig header each time the popup opens: its "animation" once, then
// "animation2" looping; optionally fading the header in as it starts.
//
// Prefab fields: "m_uiAnim" (a node with a RigRenderer), "m_isFadeAnim".
class UIAnimPopup : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIAnimPopup";
    static constexpr const char* INTRO_ANIMATION = "animation";
    static constexpr const char* LOOP_ANIMATION = "animation2";
    static constexpr float FADE_DELAY = 0.12f;
    static constexpr float FADE_SECONDS = 0.42f;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_uiAnim", m_uiAnim);
        v("m_isFadeAnim", m_isFadeAnim);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Stops the header's animation; the popup's close control or close animation calls it.
    void ClosePopUp();

  protected:
    void OnEnable() override;

  private:
    Engine::RigRenderer* Rig() const;
    Engine::Routine Play(Engine::RigRenderer& rig);

    Engine::NodeRef m_uiAnim;
    bool m_isFadeAnim = false;
};

} // namespace Quillfen::Purrvale::UI
