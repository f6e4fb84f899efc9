/*
 * Scrolls two copies of an overlong text in place of a label. StartSlide measures the text against
 * the label, fills both copies, hides the label and lays the copies out one pass apart; Update
 * then moves them until the follower reaches x 0. There it starts PauseThenSwap, which waits,
 * exchanges the copies' roles and lets Update move again. m_indexRects maps a role (0 leads, 1
 * follows) to a copy, so the targets stay fixed while the copies take turns. A set m_text means a
 * label is hidden and has to be given back.
 */
#include "game/ui/UITextSlide.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ReferencedComponent.h"
#include "game/ui/TextUtils.h"

namespace Quillfen::Purrvale::UI {

void UITextSlide::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    if (m_txts.size() != 2) {
        context.Fail("field 'm_txts' must name the two copies of the text");
        return;
    }
    for (const Engine::NodeRef& copy : m_txts)
        CheckReferencedComponent<Engine::Text>(copy, "m_txts", "Text", context);
}

Engine::RectTransform* UITextSlide::Rect(int index) const {
    return index < static_cast<int>(m_txts.size()) ? ReferencedComponent<Engine::RectTransform>(m_txts[index])
                                                   : nullptr;
}

Engine::Text* UITextSlide::Copy(int index) const {
    return index < static_cast<int>(m_txts.size()) ? ReferencedComponent<Engine::Text>(m_txts[index])
                                                   : nullptr;
}

float UITextSlide::CopyX(int role) const {
    const Engine::RectTransform* rect = Rect(m_indexRects[role]);
    return rect ? rect->AnchoredPosition().x : 0;
}

void UITextSlide::ShowLabel(bool show) {
    if (Engine::Node* label = m_text.Get())
        if (auto* text = label->GetComponent<Engine::Text>())
            text->SetEnabled(show);
}

// The handle is emptied as well as stopped, so a later call finds nothing to stop.
void UITextSlide::CancelPause() {
    if (m_pause)
        StopRoutine(m_pause);
    m_pause = {};
}

// State from an earlier slide is cleared before the checks, so a null `text` or one that fits
// leaves no label hidden and no pause running.
void UITextSlide::StartSlide(Engine::Text* text, std::string_view value) {
    // A label it stood in for before gets its text back first.
    ShowLabel(true);
    m_text = {};
    CancelPause();
    m_isSliding = false;
    if (!text)
        return;
    // A label without a rectangle counts as width 0, so text of any positive width slides.
    const auto* labelRect = text->GetNode()->GetComponent<Engine::RectTransform>();
    const float width = labelRect ? labelRect->Rect().W : 0;
    const float preferred = TextUtils::PreferredWidth(*text, value);
    if (width >= preferred) {
        GetNode()->SetActive(false);
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (Engine::Text* copy = Copy(i)) {
            copy->SetText(value);
            copy->SetFontSize(text->FontSize());
            copy->SetColor(text->GetColor());
        }
    m_text = text->GetNode();
    ShowLabel(false);

    // One pass is the text plus the gap: text 300 wide with a spacing of 150 gives 450, so the
    // copies start at 0 and 450 and head for -450 and 0.
    m_preferredWidth = std::max(preferred, width) + m_spacing;
    m_indexRects = {0, 1};
    for (int i = 0; i < 2; ++i)
        if (Engine::RectTransform* rect = Rect(i)) {
            rect->SetSizeDelta({m_preferredWidth, rect->SizeDelta().y});
            rect->SetAnchoredPosition({i == 0 ? 0.0f : m_preferredWidth, 0});
        }
    m_targetPositions = {Engine::Vec2{-m_preferredWidth, 0}, Engine::Vec2{0, 0}};
    m_isSliding = true;
}

void UITextSlide::StopSlide() {
    if (!m_text)
        return;
    CancelPause();
    ShowLabel(true);
    m_text = {};
    m_isSliding = false;
}

void UITextSlide::Update() {
    if (!m_isSliding)
        return;
    const float step = m_slideSpeed * static_cast<float>(Engine::Time::DeltaTime());
    for (int role = 0; role < 2; ++role) {
        Engine::RectTransform* rect = Rect(m_indexRects[role]);
        if (!rect)
            continue;
        const Engine::Vec2 at = rect->AnchoredPosition();
        const float target = m_targetPositions[role].x;
        // Clamping to the target keeps a long frame from overshooting and lands the copy on
        // exactly 0, which the equality test below relies on.
        const float x = at.x > target ? std::max(target, at.x - step) : std::min(target, at.x + step);
        rect->SetAnchoredPosition({x, at.y});
    }
    if (CopyX(1) == 0) {
        m_isSliding = false;
        m_pause = StartRoutine(PauseThenSwap());
    }
}

Engine::Routine UITextSlide::PauseThenSwap() {
    co_await Engine::WaitForSeconds(STOP_TIME);
    // The wait is over, so the handle is dropped before CancelPause could try to stop this
    // routine.
    m_pause = {};
    std::swap(m_indexRects[0], m_indexRects[1]);
    // The copy that slid out to the left waits behind the one now in place.
    if (Engine::RectTransform* rect = Rect(m_indexRects[1]))
        rect->SetAnchoredPosition({m_preferredWidth, rect->AnchoredPosition().y});
    m_isSliding = true;
}

void UITextSlide::OnDisable() {
    // Deactivation ends the pause routine; the label must not stay hidden behind a marquee
    // nobody sees.
    m_pause = {};
    StopSlide();
}

} // namespace Quillfen::Purrvale::UI
