/*
 * Sizes a layout box and a text mask, the mask either at once or through a tween. Every mask
 * change first kills the tween kept in m_maskTween, so one animation at a time drives the mask,
 * and disabling the view ends it as well. An unset node makes the calls that need it do nothing.
 */
#include "game/ui/UINavigationView.h"

#include "engine/ui/RectTransform.h"

namespace Quillfen::Purrvale::UI {
namespace {

Engine::RectTransform* RectOf(const Engine::NodeRef& node) {
    Engine::Node* target = node.Get();
    return target ? &Engine::RectTransform::Require(*target) : nullptr;
}

} // namespace

void UINavigationView::SetView(float minWidth, float minHeight, Engine::Vec2 sizeDelta) {
    SetMinWidth(minWidth);
    SetMinHeight(minHeight);
    SetSizeDelta(sizeDelta, 0);
}

void UINavigationView::SetMinWidth(float minWidth) {
    if (auto* rect = RectOf(m_layout))
        rect->SetSizeDelta({minWidth, rect->SizeDelta().y});
}

void UINavigationView::SetMinHeight(float minHeight) {
    if (auto* rect = RectOf(m_layout))
        rect->SetSizeDelta({rect->SizeDelta().x, minHeight});
}

void UINavigationView::SetSizeDelta(Engine::Vec2 sizeDelta, float duration) {
    Engine::RectTransform* mask = RectOf(m_txtMask);
    if (!mask)
        return;
    // This comes before both paths: a tween still running would overwrite a size set at once on
    // its next step.
    m_maskTween.Kill();
    if (duration <= 0) {
        mask->SetSizeDelta(sizeDelta);
        return;
    }
    // Starting from the current size lets an interrupted animation carry on without a jump. From a
    // width of 100 to 300, t = 0.25 gives 150.
    const Engine::Vec2 from = mask->SizeDelta();
    m_maskTween = Engine::Tween::Value(m_txtMask.Get(), 0, 1, duration, [mask, from, sizeDelta](float t) {
        mask->SetSizeDelta({from.x + (sizeDelta.x - from.x) * t, from.y + (sizeDelta.y - from.y) * t});
    });
}

Engine::Vec2 UINavigationView::SizeDelta() const {
    Engine::RectTransform* mask = RectOf(m_txtMask);
    return mask ? mask->SizeDelta() : Engine::Vec2{};
}

void UINavigationView::OnDisable() {
    m_maskTween.Kill();
}

} // namespace Quillfen::Purrvale::UI
