#pragma once
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/UIPopUp.h"

namespace Quillfen::Purrvale::UI {

// Tells the player that a price is more coins than they have; its close button closes it
// with a click. Opened through UIPopUpManager::CreatePopUpNotEnoughCoin by whatever the
// player tried to pay for (a continue, the shop), which stays as it was.
//
// Prefab fields: those of UIPopUp, "m_txtTitle" and "m_txtMessage" (nodes with a Text,
// optional), which show the localised texts each time it opens.
class UI_PopUpNotEnoughCoin : public UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "UI_PopUpNotEnoughCoin";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIPopUp::Reflect(v);
        v("m_txtTitle", m_txtTitle);
        v("m_txtMessage", m_txtMessage);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    void UpdateView() override;

  private:
    Engine::NodeRef m_txtTitle;
    Engine::NodeRef m_txtMessage;
};

} // namespace Quillfen::Purrvale::UI
