#include "game/startup/LoadingBar.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quillfen::Purrvale {

void LoadingBar::Show(float value) {
    if (Engine::Node* node = Fill.Get()) {
        if (auto* image = node->GetComponent<Engine::Image>()) {
            m_fillTween.Kill();
            m_fillTween = Engine::Tween::To(
                node, [image] { return image->FillAmount(); },
                [image](float amount) { image->SetFillAmount(amount); }, value, ANIMATION_SECONDS);
        }
    }
    if (Engine::Node* node = PercentText.Get()) {
        // A hair above the value before cutting it, so 0.65 (stored a little below) shows 65.
        const int percent = static_cast<int>(value * 100.0f + 0.001f);
        if (auto* text = node->GetComponent<Engine::Text>())
            text->SetText(std::to_string(percent) + PERCENT_STRING);
    }
    if (Engine::Node* icon = Icon.Get()) {
        m_iconTween.Kill();
        m_iconTween = Engine::Tween::LocalMoveX(icon, (value - 0.5f) * IconDistance, ANIMATION_SECONDS);
    }
}

} // namespace Quillfen::Purrvale
