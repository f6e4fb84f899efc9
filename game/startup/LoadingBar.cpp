/*
 * Moves one shown value towards a target and draws the fill, icon and label from it. Show sets the
 * target and either draws at once or starts a tween that calls Draw with each step.
 */
#include "game/startup/LoadingBar.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quillfen::Purrvale {

int LoadingBar::Percent(float value) {
    // A hair above the value before cutting it, so 0.65 (stored a little below) shows 65.
    return static_cast<int>(value * 100.0f + 0.001f);
}

void LoadingBar::Show(float value) {
    m_target = value;
    // A tween left running would go on drawing towards the old target.
    m_tween.Kill();
    const Engine::Node* part = AnyPart();
    // The first value is drawn at once: there is nothing on screen to move from.
    if (m_shown < 0.0f || !part) {
        Draw(value);
        return;
    }
    m_tween = Engine::Tween::To(
        part, [this] { return m_shown; }, [this](float shown) { Draw(shown); }, value, ANIMATION_SECONDS);
    // IsSettled compares floats exactly, so the last draw uses the target itself.
    m_tween.OnComplete([this] { Draw(m_target); });
}

const Engine::Node* LoadingBar::AnyPart() const {
    if (const Engine::Node* node = Fill.Get())
        return node;
    if (const Engine::Node* node = PercentText.Get())
        return node;
    return Icon.Get();
}

void LoadingBar::Draw(float value) {
    m_shown = value;
    if (Engine::Node* node = Fill.Get()) {
        if (auto* image = node->GetComponent<Engine::Image>())
            image->SetFillAmount(value);
    }
    if (Engine::Node* icon = Icon.Get()) {
        Engine::Vec3 position = icon->LocalPosition();
        // With a distance of 680, a value of 0.25 puts the icon at -170 and 0.5 puts it at the
        // centre.
        position.x = (value - 0.5f) * IconDistance;
        icon->SetLocalPosition(position);
    }
    const int percent = Percent(value);
    // Steps within the same whole percent leave the label alone and build no string.
    if (percent == m_drawnPercent)
        return;
    m_drawnPercent = percent;
    if (Engine::Node* node = PercentText.Get()) {
        if (auto* text = node->GetComponent<Engine::Text>())
            text->SetText(std::to_string(percent) + PERCENT_STRING);
    }
}

} // namespace Quillfen::Purrvale
