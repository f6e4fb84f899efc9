/*
 * Execute pops the scale object, then starts two things together: the settling tween, which
 * carries the caller's callback, and the countdown, which gets an empty one. With no scale object
 * the countdown receives the callback instead, so it is handed to one of the two and not both.
 */
#include "game/ui/CurrencyAnimateScale.h"

#include <utility>

#include "engine/anim/Tween.h"
#include "game/ui/CurrencyAnimateTxt.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

void CurrencyAnimateScale::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<CurrencyAnimateTxt>(m_animateTxt, "m_animateTxt", "CurrencyAnimateTxt", context);
}

void CurrencyAnimateScale::CountDown(CurrencyType type, int amount,
                                     std::function<void()> onChangeFinished) const {
    // A payment of 30 is passed on as -30. Without a counter the callback runs here, so the caller
    // is not left waiting.
    if (auto* text = ReferencedComponent<CurrencyAnimateTxt>(m_animateTxt))
        text->Execute(type, -amount, std::move(onChangeFinished));
    else if (onChangeFinished)
        onChangeFinished();
}

void CurrencyAnimateScale::Execute(CurrencyType type, int amount, std::function<void()> onChangeFinished,
                                   Engine::Node*) {
    Engine::Node* pop = m_scaleObject.Get();
    if (!pop) {
        CountDown(type, amount, std::move(onChangeFinished));
        return;
    }
    Engine::NodeRef popped(pop);
    Engine::Tween::Scale(pop, SCALE_UP, SCALE_UP_DURATION)
        .SetEase(Engine::Ease::InQuart)
        .OnComplete([self = Engine::NodeRef(GetNode()), popped, type, amount,
                     done = std::move(onChangeFinished)]() mutable {
            Engine::Tween::Scale(popped.Get(), 1.0f, SCALE_DOWN_DURATION)
                .SetEase(Engine::Ease::OutQuart)
                .OnComplete(std::move(done));
            // Looked up through the reference, because this component may have been destroyed
            // during the pop.
            if (auto* scale = self ? self->GetComponent<CurrencyAnimateScale>() : nullptr)
                scale->CountDown(type, amount, {});
        });
}

} // namespace Quillfen::Purrvale::UI
