#pragma once
#include <functional>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "game/ui/UIPopUp.h"

namespace Quillfen::Purrvale::Mewtune {

// A tutorial step over the screen: after a short delay the rest of the screen dims, a hand
// points at one button, and only that button can be pressed. The button itself stays where
// it is; a stand-in drawn like it is laid over it on the tutorial layer and takes the tap.
// Tapping it does what the button does, closes the tutorial, then runs the opener's callback.
//
// Prefab fields (besides the popup's own): "m_maskTrans" (the highlight window),
// "m_canvasGroup" (the node with the layer's CanvasGroup, faded in), "m_buttonTransParent"
// (where the stand-in goes, drawn above the dim), "m_handTut" and its holder
// "m_handTutTransParent", and "m_timeDelayShowTut" (seconds).
class UI_PopUp_Tutorial : public UI::UIPopUp {
  public:
    static constexpr const char* CLASS_NAME = "UI_PopUp_Tutorial";
    static constexpr float FADE_IN_SECONDS = 0.25f;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UIPopUp::Reflect(v);
        v("m_maskTrans", m_maskTrans);
        v("m_canvasGroup", m_canvasGroup);
        v("m_buttonTransParent", m_buttonTransParent);
        v("m_handTut", m_handTut);
        v("m_handTutTransParent", m_handTutTransParent);
        v("m_timeDelayShowTut", m_timeDelayShowTut);
    }

    // Points at `buttonPref` (a node with a RectTransform, usually a Button) once
    // `timeDelayShowTut` has passed; the hand sits `offset` above the button's centre, turned
    // by `handAngle` degrees. `onClickButton` may be empty. Without a button the tutorial
    // closes at once.
    void Setup(Engine::Node* buttonPref, std::function<void()> onClickButton, float offset, float handAngle,
               float timeDelayShowTut);
    // Drops the stand-in and hides the hand, then closes as any popup does.
    void ClosePopUp(bool hasSound = true, bool closeByButtonBack = false) override;

    // The stand-in taking the tap; null once the tutorial closed.
    Engine::Node* ButtonCopy() const { return m_rectButton.Get(); }

  protected:
    Engine::NodeRef m_maskTrans;

  private:
    void CopyButton(Engine::Node& target);
    void OnButtonCopyClicked();
    Engine::Routine Reveal();
    Engine::Routine ShowHand(float offset, float handAngle);

    Engine::NodeRef m_canvasGroup;
    Engine::NodeRef m_buttonTransParent;
    Engine::NodeRef m_handTut;
    Engine::NodeRef m_handTutTransParent;
    float m_timeDelayShowTut = 0;

    Engine::NodeRef m_target;
    Engine::NodeRef m_rectButton;
    std::function<void()> m_onClickButton;
};

} // namespace Quillfen::Purrvale::Mewtune
