#pragma once
#include "engine/core/Node.h"
#include "game/ui/UIPopUp.h"

namespace Engine {
class Animator;
}

namespace Quillfen::Purrvale::UI {

// A popup that plays its close animation before it hides: the close button fires the
// animator's "close" trigger, and the end of the "close" state hides the popup. The close
// state is part of the popup's asset, and the animator's entry state, which plays each time
// the popup opens, puts back what the close state changed. Without an animator the popup
// hides at once.
//
// Prefab fields: those of UIPopUp, and "m_anim" (a node with an Animator).
class MT_UIPopUp : public UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "MT_UIPopUp";
    static constexpr const char* CLOSE_TRIGGER = "close";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIPopUp::Reflect(v);
        v("m_anim", m_anim);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Hides the popup silently: its close animation has played.
    virtual void DisablePopUp();

    void OnClickCloseBtn();

  protected:
    // The close button starts the close animation, whose end hides the popup.
    void Awake() override;
    // Fires the close animation, or without a running animator runs DisablePopUp at once.
    void PlayCloseAnimation();

  private:
    Engine::Animator* Anim() const;

    Engine::NodeRef m_anim;
};

} // namespace Quillfen::Purrvale::UI
