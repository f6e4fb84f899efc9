#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Node.h"
#include "game/ui/UIPopUp.h"

namespace Quillfen::Purrvale::UI {

// A message board: a title, a text and an OK button, opened through
// UIPopUpManager::CreateNotificationPopUp for what the player must know (no network, no
// video). The callback given with the message runs once, after the board has closed, however
// it was closed.
//
// Prefab fields: those of UIPopUp (the OK button is its close button), "m_txtTitle" and
// "m_txtDescription" (nodes with a Text).
class UIPopUpNotification : public UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "UIPopUpNotification";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIPopUp::Reflect(v);
        v("m_txtTitle", m_txtTitle);
        v("m_txtDescription", m_txtDescription);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Run once when the board closes; may be empty.
    std::function<void()> OnButtonConfirmed;

    void SetUp(std::string_view title, std::string_view description, std::function<void()> action);
    void ClosePopUp(bool hasSound = true, bool closeByButtonBack = false) override;

  protected:
    const Engine::NodeRef& TitleText() const { return m_txtTitle; }
    const Engine::NodeRef& DescriptionText() const { return m_txtDescription; }

  private:
    Engine::NodeRef m_txtTitle;
    Engine::NodeRef m_txtDescription;
};

} // namespace Quillfen::Purrvale::UI
