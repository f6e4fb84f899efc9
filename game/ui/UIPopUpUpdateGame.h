#pragma once
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/UIPopUp.h"

namespace Quillfen::Purrvale::UI {

// Asks the player to install a newer version of the game; its button opens the new
// version's page (the remote setting URLNewGame).
//
// Prefab fields: those of UIPopUp, "m_btnUpdate" (a node with a Button).
class UIPopUpUpdateGame : public UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "UIPopUpUpdateGame";
    static constexpr const char* PATH = "Mewtune/Popup/UI_PopUp_UpdateGame";
    static constexpr const char* POPUP_UPDATE_GAME_SHOW = "popup_update_game_show";
    static constexpr const char* POPUP_UPDATE_GAME_CLICK = "popup_update_game_click";
    static constexpr const char* POPUP_UPDATE_GAME_CLOSE = "popup_update_game_close";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIPopUp::Reflect(v);
        v("m_btnUpdate", m_btnUpdate);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    static UIPopUpUpdateGame* Open();

    void OnButtonUpdate();
    void TrackingShowPopup() override;
    void TrackingClosePopup() override;

  protected:
    void Awake() override;

  private:
    Engine::NodeRef m_btnUpdate;
};

} // namespace Quillfen::Purrvale::UI
