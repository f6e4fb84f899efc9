/*
 * Shows the collected keys as a row of icons and plays a short slide when one is added. SetUp has
 * to run first: it sets which icons show and notes the resting x that DisplayKeyCollected slides
 * back to. DecreaseKey works the other way, taking a key from the profile and hiding its icon.
 */
#include "game/gameplay/UIKeyCollected.h"

#include <algorithm>

#include "engine/anim/ParticleEffect.h"
#include "engine/ui/RectTransform.h"
#include "game/data/ProfileManager.h"

namespace Quillfen::Purrvale::Mewtune {

Engine::Node* UIKeyCollected::Icon(int index) const {
    return index >= 0 && index < IconCount() ? m_imgKeys[index].Get() : nullptr;
}

void UIKeyCollected::Awake() {
    m_myRect = &Engine::RectTransform::Require(*GetNode());
}

void UIKeyCollected::OnDestroy() {
    // The slide's tweens hold a bare pointer to the rectangle, so they must not outlive this
    // object.
    m_collectSequence.Kill();
}

void UIKeyCollected::SetUp(int keyCollected) {
    // Read from where the panel stands now, so SetUp belongs before a slide, not during one.
    m_originPosX = m_myRect->AnchoredPosition().x;
    for (int i = 0; i < IconCount(); ++i) {
        Engine::Node* icon = Icon(i);
        if (!icon)
            continue;
        icon->SetLocalScale(Engine::Vec3::One());
        icon->SetActive(i < keyCollected);
        // The burst moves in beside the icon when its key arrives; the room is made now.
        if (Engine::Node* slot = icon->Parent())
            slot->ReserveChildren(slot->ChildCount() + 1);
    }
}

void UIKeyCollected::DisplayKeyCollected(int keyCollected) {
    // The count is one-based: 3 keys means icon 2. A count above the number of icons uses the last
    // one, and 0 gives index -1, for which Icon returns null.
    Engine::Node* icon = Icon(std::min(keyCollected, IconCount()) - 1);
    if (!icon)
        return;
    icon->SetLocalScale({0, 0, 1});
    icon->SetActive(true);
    if (Engine::Node* fx = m_collectFx.Get()) {
        fx->SetParent(icon->Parent());
        Engine::RectTransform::Require(*fx).SetAnchoredPosition({0, 0});
    }

    // A key eaten while the last one is still being shown restarts the show from here.
    m_collectSequence.Kill(true);
    m_collectSequence = Engine::Sequence::Create();
    // The burst waits for the slide in to finish, then the icon grows to m_scaleTarget and settles
    // at 1. The effect's node is looked up when the callback runs, as it may be gone by then.
    m_collectSequence.Append(SlideTo(m_movementTargetX))
        .AppendCallback([fx = m_collectFx] {
            if (auto* effect = fx ? fx->GetComponent<Engine::ParticleEffect>() : nullptr)
                effect->Play();
        })
        .Append(Engine::Tween::Scale(icon, m_scaleTarget, m_scaleDuration))
        .Append(Engine::Tween::Scale(icon, 1.0f, m_scaleDuration))
        .AppendInterval(m_delayDuration)
        .Append(SlideTo(m_originPosX));
}

Engine::Tween UIKeyCollected::SlideTo(float x) const {
    Engine::RectTransform* rect = m_myRect;
    return Engine::Tween::To(
        GetNode(), [rect] { return rect->AnchoredPosition().x; },
        [rect](float value) {
            // Takes y afresh on each update, so the slide changes x alone.
            rect->SetAnchoredPosition({value, rect->AnchoredPosition().y});
        },
        x, m_movementDuration);
}

void UIKeyCollected::DecreaseKey() {
    ProfileManager* profile = ProfileManager::Instance();
    if (profile->MT_KeyCollected() <= 0)
        return;
    const int keys = profile->MT_KeyCollected() - 1;
    profile->SetMT_KeyCollected(keys);
    // The new count is also the index of the icon to hide: going from 3 keys to 2 hides icon 2,
    // the third. With more keys than icons there is none to hide and just the count drops.
    if (Engine::Node* icon = Icon(keys))
        icon->SetActive(false);
}

} // namespace Quillfen::Purrvale::Mewtune
