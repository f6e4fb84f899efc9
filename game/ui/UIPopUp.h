#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Quillfen::Purrvale::UI {

// The controller on a popup's root: it wires the close button, refreshes the popup's view and
// logs its show each time the popup opens, and hands the popup back to the popup manager when
// it closes. Popups are reused, so a popup sets itself up in UpdateView or in a set-up call
// its opener makes after UIPopUpManager::CreatePopUp<T>; its fields keep what the last
// opening left in them.
//
// Every popup works without a pointer: while it shows it holds the keyboard and controller
// focus (Engine::FocusNavigator), and the back key closes the newest one (UIPopUpManager).
//
// Prefab field: "m_btnClosePopUp" (a node with a Button; optional).
class UIPopUp : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIPopUp";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) { v("m_btnClosePopUp", m_btnClosePopUp); }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Refreshes the popup's contents; runs each time the popup opens.
    virtual void UpdateView() {}
    // Closes the popup: the button click when `hasSound`, then the manager hides it, then the
    // close is logged. `closeByButtonBack` tells subclasses the back key closed it.
    virtual void ClosePopUp(bool hasSound = true, bool closeByButtonBack = false);
    // Analytics of the popup's show and close; subclasses log their own events.
    virtual void TrackingShowPopup() {}
    virtual void TrackingClosePopup() {}

    void OnButtonClosePopUp();
    // The close button (empty when the popup has none); popups may show it only at some steps.
    const Engine::NodeRef& CloseButton() const { return m_btnClosePopUp; }

  protected:
    // The first time the popup opens: the close button closes it with a click.
    void Awake() override;
    // Every time it opens.
    void OnEnable() override;
    void OnDestroy() override;

    // Runs `onClick` on each click of the close button, when the popup has one.
    void ListenToCloseButton(std::function<void()> onClick);

  private:
    Engine::NodeRef m_btnClosePopUp;
};

} // namespace Quillfen::Purrvale::UI
