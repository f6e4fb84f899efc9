#pragma once
#include <string>
#include <vector>

#include "engine/core/InputActions.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/UIPopUp.h"

namespace Quillfen::Purrvale::UI {

// The controls board, opened from the settings: one row per keyboard and controller action
// (in Engine::InputAction order) showing its key and its button. Pressing a row (by tap or by
// focus) waits for the next key or controller button and binds it to that action in place of
// its own; a tap anywhere else gives up waiting. A key or button another action had is given
// that action's old one. Every change is stored at once, and the reset button puts back the
// defaults. While a row waits, the keys do nothing else: no focus moves and the back key
// closes nothing, so any key can be bound.
//
// Every text the board shows comes from the localisation tables in the player's language: the
// title, each row's action, the reset button, the wait for a key, and the names of keys and
// controller buttons (letters, digits, F11 and the shoulder buttons read the same everywhere).
//
// Prefab fields: those of UIPopUp, "m_rows" (nodes with a Button, each with a Text child
// "Value" and one "Label"), "m_btnReset" (a node with a Button; optional), "m_txtTitle" (a
// node with a Text; optional) and "m_txtReset" (the reset button's Text nodes, its label and
// the label's shadow).
class UIPopUpControls : public UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "UIPopUpControls";
    static constexpr const char* PATH = "Mewtune/Popup/UI_PopUp_Controls";
    static constexpr const char* VALUE_NODE = "Value";
    static constexpr const char* LABEL_NODE = "Label";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIPopUp::Reflect(v);
        v("m_rows", m_rows);
        v("m_btnReset", m_btnReset);
        v("m_txtTitle", m_txtTitle);
        v("m_txtReset", m_txtReset);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Shows each action's bindings as they are now.
    void UpdateView() override;
    void ClosePopUp(bool hasSound = true, bool closeByButtonBack = false) override;

    // Waits for the key or button of a row's action.
    void StartListening(Engine::InputAction action);
    bool IsListening() const { return m_listening != Engine::InputAction::Count; }
    void OnBtnReset();

    // How a row shows its action's binding, in the current language: "A / D-pad Left".
    static std::string BindingText(const Engine::InputActions::Binding& binding);
    // The localisation term of a key's or a controller button's name; empty for one whose
    // name reads the same in every language.
    static std::string KeyTerm(Engine::Key key);
    static std::string ButtonTerm(Engine::PadButton button);
    // A row's action, in the current language.
    static std::string ActionText(Engine::InputAction action);
    // What a waiting row shows.
    static std::string WaitingText();

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    void StopListening();

    std::vector<Engine::NodeRef> m_rows;
    Engine::NodeRef m_btnReset;
    Engine::NodeRef m_txtTitle;
    std::vector<Engine::NodeRef> m_txtReset;
    Engine::InputAction m_listening = Engine::InputAction::Count;
    int m_listeningSince = -1;
    // The key that was bound is still down this frame: the keys stay held back until the next.
    bool m_releaseNextFrame = false;
};

} // namespace Quillfen::Purrvale::UI
