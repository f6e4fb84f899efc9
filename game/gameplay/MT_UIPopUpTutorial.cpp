/*
 * Runs the base tutorial step, then applies this step's message, box position and highlight size,
 * setting each again on every call so nothing carries over from the step before.
 */
#include "game/gameplay/MT_UIPopUpTutorial.h"

#include <utility>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::Mewtune {

void MT_UIPopUpTutorial::Setup(Engine::Node* buttonPref, std::function<void()> onClickButton, float offset,
                               float handAngle, std::string_view mess, Engine::Vec2 maskSize,
                               float timeDelay) {
    UI_PopUp_Tutorial::Setup(buttonPref, std::move(onClickButton), offset, handAngle, timeDelay);

    if (m_rectTxtBoxGroup) {
        Engine::RectTransform::Require(*m_rectTxtBoxGroup.Get()).SetAnchoredPosition(TXT_BOX_POS_DEFAULT);
    }
    // An empty message is written too, clearing the previous text.
    if (auto* text = UI::ReferencedComponent<Engine::Text>(m_txtMess))
        text->SetText(mess);

    // Both sides must be zero to get the default window; (300, 0) counts as a chosen size.
    const bool defaultWindow = maskSize.x == 0 && maskSize.y == 0;
    if (m_maskTrans) {
        auto& window = Engine::RectTransform::Require(*m_maskTrans.Get());
        window.SetSizeDelta(defaultWindow ? MASK_SIZE_DEFAULT : maskSize);
    }
    if (auto* image = UI::ReferencedComponent<Engine::Image>(m_imgMask)) {
        // The default window keeps the image's tint and only drops its alpha to 0; a chosen size
        // shows it in opaque white.
        Engine::Color color = defaultWindow ? image->GetColor() : Engine::Color::White();
        color.a = defaultWindow ? 0 : 1;
        image->SetColor(color);
    }
}

} // namespace Quillfen::Purrvale::Mewtune
