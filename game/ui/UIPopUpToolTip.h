#pragma once
#include <string_view>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/UIPopUp.h"

namespace Quillfen::Purrvale::UI {

// A short hint that closes itself HIDE_SECONDS of game time after its last set-up; a new
// message restarts the wait. It closes without a click.
//
// Prefab fields: those of UIPopUp, "m_txtMsg" (a node with a Text).
class UIPopUpToolTip : public UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "UIPopUpToolTip";
    static constexpr const char* PATH = "Mewtune/Popup/UI_PopUp_ToolTip";
    static constexpr double HIDE_SECONDS = 2.0;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIPopUp::Reflect(v);
        v("m_txtMsg", m_txtMsg);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Opens the scene's tooltip with the message; null when the scene has no popup layer.
    static UIPopUpToolTip* Show(std::string_view msgString);

    void Setup(std::string_view msgString);
    void OnBtnClose();

  protected:
    void Awake() override;

  private:
    Engine::Routine HideAfterDelay();

    Engine::NodeRef m_txtMsg;
    Engine::RoutineHandle m_hide;
};

} // namespace Quillfen::Purrvale::UI
