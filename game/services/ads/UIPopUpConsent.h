#pragma once
#include <functional>
#include <optional>

#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/ui/UIPopUp.h"

namespace Quillfen {

// The consent form's popup: a short text on what ads may do with the player's data, and two
// buttons, agree and decline. However it closes, the form hears once how the player answered
// (no answer when it was closed another way, as by the back key).
//
// Prefab fields: those of UIPopUp, "m_btnAgree" and "m_btnDecline" (nodes with a Button).
class UIPopUpConsent : public Purrvale::UI::UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "UIPopUpConsent";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIPopUp::Reflect(v);
        v("m_btnAgree", m_btnAgree);
        v("m_btnDecline", m_btnDecline);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // `dismissed` runs once when the popup closes, with the player's answer if one was given.
    void SetUp(std::function<void(std::optional<bool> consentGiven)> dismissed);
    void ClosePopUp(bool hasSound = true, bool closeByButtonBack = false) override;

    void OnButtonAgree() { Answer(true); }
    void OnButtonDecline() { Answer(false); }

  protected:
    void Awake() override;

  private:
    void Answer(bool consentGiven);

    Engine::NodeRef m_btnAgree;
    Engine::NodeRef m_btnDecline;
    std::optional<bool> m_answer;
    std::function<void(std::optional<bool>)> m_dismissed;
};

} // namespace Quillfen
