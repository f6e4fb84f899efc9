/*
 * Turns one animator step into a tween and puts it in a sequence. AddTo resolves the target node
 * first, then the ease, then chooses the tween by kind. The sequence is touched only once these
 * checks have passed, so a refused step leaves it as it was. For fades, a Fadeable behaviour on
 * the node wins over its sprite renderer.
 */
#include "engine/anim/AnimatorStep.h"

#include <optional>

#include "engine/anim/EaseByName.h"
#include "engine/anim/Fadeable.h"
#include "engine/anim/Sequence.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {
namespace {

Fadeable* FindFadeable(const Node& node) {
    for (const auto& behaviour : node.Behaviours())
        if (auto* fadeable = dynamic_cast<Fadeable*>(behaviour.get()))
            return fadeable;
    return nullptr;
}

// The fade of whatever the node shows; an inactive tween when it shows nothing fadeable.
Tween Fade(Node* node, float to, float duration) {
    // Both lambdas hold the bare component pointer, so the component has to live for as long as
    // the tween may call them.
    if (Fadeable* fadeable = FindFadeable(*node))
        return Tween::Fade(
            node, [fadeable] { return fadeable->Alpha(); },
            [fadeable](float alpha) { fadeable->SetAlpha(alpha); }, to, duration);
    if (auto* sprite = node->GetComponent<SpriteRenderer>())
        return Tween::Fade(
            node, [sprite] { return sprite->GetColor().a; },
            [sprite](float alpha) {
                // The colour is read again on each call, so only alpha changes and a tint set
                // during the fade survives.
                Color c = sprite->GetColor();
                c.a = alpha;
                sprite->SetColor(c);
            },
            to, duration);
    return {};
}

} // namespace

bool AnimatorStep::AddTo(Sequence& sequence, Node& owner, std::string& problem) const {
    Node* target = Target.empty() ? &owner : owner.Find(Target);
    if (!target) {
        problem = "no node '" + Target + "' below '" + owner.Name() + "'";
        return false;
    }
    // Handled before the ease lookup, so a wait ignores its ease name and its join flag, though
    // its target must still be found.
    if (Kind == "wait") {
        sequence.AppendInterval(Duration);
        return true;
    }
    const std::optional<Engine::Ease> ease = EaseByName(Ease);
    if (!ease) {
        problem = "unknown ease '" + Ease + "'";
        return false;
    }
    Tween tween;
    if (Kind == "move")
        tween = Tween::LocalMove(target, To, Duration);
    else if (Kind == "scale")
        tween = Tween::Scale(target, Value, Duration);
    else if (Kind == "rotate")
        tween = Tween::Rotate(target, Value, Duration);
    else if (Kind == "punchScale")
        tween = Tween::PunchScale(target, To, Duration, Vibrato);
    else if (Kind == "fade") {
        tween = Fade(target, Value, Duration);
        if (!tween.IsActive()) {
            problem = "'" + target->Name() + "' has nothing to fade";
            return false;
        }
    } else {
        problem = "unknown step kind '" + Kind + "'";
        return false;
    }
    tween.SetEase(*ease);
    if (Join)
        sequence.Join(tween);
    else
        sequence.Append(tween);
    return true;
}

} // namespace Engine
