#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "game/gameplay/UI_PopUp_Tutorial.h"

namespace Quillfen::Purrvale::Mewtune {

// The tutorial step with a message under the highlighted button and a highlight window of
// a chosen size. Opened through TutManager::Tut.
//
// Prefab fields (besides the tutorial's own): "m_txtMess" (a Text), "m_imgMask" (the
// highlight window's Image), "m_rectTxtBoxGroup" (the message box).
class MT_UIPopUpTutorial final : public UI_PopUp_Tutorial {
  public:
    static constexpr const char* CLASS_NAME = "MT_UIPopUpTutorial";
    static constexpr Engine::Vec2 MASK_SIZE_DEFAULT{400, 400};
    static constexpr Engine::Vec2 TXT_BOX_POS_DEFAULT{0, -125};
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        UI_PopUp_Tutorial::Reflect(v);
        v("m_txtMess", m_txtMess);
        v("m_imgMask", m_imgMask);
        v("m_rectTxtBoxGroup", m_rectTxtBoxGroup);
    }

    // The tutorial step of UI_PopUp_Tutorial::Setup with the message `mess` (may be empty).
    // A `maskSize` of (0, 0) keeps the default window with an invisible highlight; any other
    // size shows the highlight at that size.
    void Setup(Engine::Node* buttonPref, std::function<void()> onClickButton, float offset, float handAngle,
               std::string_view mess, Engine::Vec2 maskSize, float timeDelay);

  private:
    Engine::NodeRef m_txtMess;
    Engine::NodeRef m_imgMask;
    Engine::NodeRef m_rectTxtBoxGroup;
};

} // namespace Quillfen::Purrvale::Mewtune
