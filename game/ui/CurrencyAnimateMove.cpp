/*
 * Execute resets the effect and pops the scale object; when the pop completes, Fly starts the
 * flight and the countdown together. The caller's callback is moved along this chain and runs when
 * the flight ends, or straight from Fly when the effect or the curve is absent. The delayed steps
 * hold NodeRefs and look their components up again, since a node may be destroyed while a tween
 * runs.
 */
#include "game/ui/CurrencyAnimateMove.h"

#include <utility>

#include "engine/anim/Tween.h"
#include "game/ui/CurrencyAnimateTxt.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/UIEffectMove.h"
#include "game/ui/UIMoveCurve.h"

namespace Quillfen::Purrvale::UI {

void CurrencyAnimateMove::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    CheckReferencedComponent<CurrencyAnimateTxt>(m_animateTxt, "m_animateTxt", "CurrencyAnimateTxt", context);
    CheckReferencedComponent<UIMoveCurve>(m_uiMove, "m_uiMove", "UIMoveCurve", context);
    CheckReferencedComponent<UIEffectMove>(m_effectMove, "m_effectMove", "UIEffectMove", context);
}

void CurrencyAnimateMove::Start() {
    if (auto* effect = ReferencedComponent<UIEffectMove>(m_effectMove))
        effect->Init();
}

void CurrencyAnimateMove::Execute(CurrencyType type, int amount, std::function<void()> onChangeFinished,
                                  Engine::Node* target) {
    if (auto* effect = ReferencedComponent<UIEffectMove>(m_effectMove))
        effect->ResetPos();
    Engine::NodeRef aim(target);
    Engine::Node* pop = m_scaleObject.Get();
    // With nothing to pop, the flight starts at once.
    if (!pop) {
        Fly(type, amount, std::move(onChangeFinished), aim);
        return;
    }
    Engine::NodeRef popped(pop);
    Engine::Tween::Scale(pop, SCALE_UP, SCALE_UP_DURATION)
        .SetEase(Engine::Ease::InQuart)
        .OnComplete([self = Engine::NodeRef(GetNode()), popped, type, amount, aim,
                     done = std::move(onChangeFinished)]() mutable {
            // The tag settles back while the effect is already flying, so the flight does not wait
            // for this half second.
            Engine::Tween::Scale(popped.Get(), 1.0f, SCALE_DOWN_DURATION).SetEase(Engine::Ease::OutQuart);
            if (auto* move = self ? self->GetComponent<CurrencyAnimateMove>() : nullptr)
                move->Fly(type, amount, std::move(done), aim);
        });
}

void CurrencyAnimateMove::Fly(CurrencyType type, int amount, std::function<void()> onChangeFinished,
                              Engine::NodeRef target) {
    auto* effect = ReferencedComponent<UIEffectMove>(m_effectMove);
    auto* curve = ReferencedComponent<UIMoveCurve>(m_uiMove);
    if (effect && curve) {
        effect->Active(true);
        if (Engine::Node* content = effect->content()) {
            // The scale tween takes its duration from the curve for the same two nodes, so the
            // content reaches m_endScaleValue as the flight ends.
            const float duration = curve->MoveDuration(effect->GetNode(), target.Get());
            Engine::Tween::Scale(content, m_endScaleValue, duration).SetEase(Engine::Ease::InBack);
        }
        Engine::NodeRef effectRef(effect->GetNode());
        curve->Move(
            effect->GetNode(), target.Get(), 0,
            [effectRef, done = std::move(onChangeFinished)] {
                // The content is hidden before the callback runs, and the callback runs even if
                // the effect's node is gone by then.
                if (auto* landed = effectRef ? effectRef->GetComponent<UIEffectMove>() : nullptr)
                    landed->DisableContent();
                if (done)
                    done();
            },
            m_curveDirection);
    } else if (onChangeFinished) {
        onChangeFinished();
    }
    // The sign is turned because callers pass the amount paid: 50 is counted as -50. No callback
    // is passed, since the flight has it and it would otherwise run twice.
    if (auto* text = ReferencedComponent<CurrencyAnimateTxt>(m_animateTxt))
        text->Execute(type, -amount);
}

} // namespace Quillfen::Purrvale::UI
