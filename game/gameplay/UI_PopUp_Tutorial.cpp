#include "game/gameplay/UI_PopUp_Tutorial.h"

#include <optional>
#include <utility>

#include "engine/anim/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

// A node drawn like `source` (its layout, images and texts, children included) under
// `parent`. Behaviours are not copied: the stand-in only has to look like the button. The
// children are counted first, as the copy may be made under its own source.
Engine::Node* CopyLook(const Engine::Node& source, Engine::Node* parent) {
    const std::size_t children = source.ChildCount();
    Engine::Node* copy = Engine::Node::Create(source.Name(), parent);
    copy->SetActive(source.ActiveSelf());
    copy->SetLocalRotation(source.LocalRotation());
    copy->SetLocalScale(source.LocalScale());
    if (auto* from = source.GetComponent<Engine::RectTransform>()) {
        auto& to = Engine::RectTransform::Require(*copy);
        to.SetAnchors(from->AnchorMin(), from->AnchorMax());
        to.SetPivot(from->Pivot());
        to.SetSizeDelta(from->SizeDelta());
        to.SetAnchoredPosition(from->AnchoredPosition());
    }
    if (auto* from = source.GetComponent<Engine::Image>()) {
        auto* to = copy->AddComponent<Engine::Image>();
        to->SetSprite(from->GetSprite());
        to->SetColor(from->GetColor());
        to->SetType(from->Type());
        to->SetFillMethod(from->GetFillMethod());
        to->SetFillOrigin(from->GetFillOrigin());
        to->SetFillAmount(from->FillAmount());
        to->SetPreserveAspect(from->PreserveAspect());
        to->SetRaycastTarget(false);
    }
    if (auto* from = source.GetComponent<Engine::Text>()) {
        auto* to = copy->AddComponent<Engine::Text>();
        to->SetText(from->GetText());
        to->SetFontSize(from->FontSize());
        to->SetAlignment(from->Alignment());
        to->SetColor(from->GetColor());
        to->SetRaycastTarget(false);
    }
    for (std::size_t i = 0; i < children; ++i)
        CopyLook(*source.Child(i), copy);
    return copy;
}

// Moves and scales the stand-in, now under the popup layer, so it covers the button on the
// screen. Keeping its place in canvas units is not enough: the layer's canvas and the
// button's may scale differently on a screen shaped unlike the reference one.
void CoverOnScreen(Engine::Node& copy, Engine::Node& target) {
    const Engine::RectF button = Engine::RectTransform::Require(target).ScreenRect();
    const Engine::RectF stand = Engine::RectTransform::Require(copy).ScreenRect();
    const auto* parent = copy.Parent() ? copy.Parent()->GetComponent<Engine::RectTransform>() : nullptr;
    if (!parent || stand.W <= 0 || button.W <= 0)
        return;
    const std::optional<Engine::Vec2> from =
        parent->ScreenToLocal({stand.X + stand.W / 2, stand.Y + stand.H / 2});
    const std::optional<Engine::Vec2> to =
        parent->ScreenToLocal({button.X + button.W / 2, button.Y + button.H / 2});
    if (!from || !to)
        return;
    copy.SetLocalScale(copy.LocalScale() * (button.W / stand.W));
    auto& rect = Engine::RectTransform::Require(copy);
    rect.SetAnchoredPosition(rect.AnchoredPosition() + (*to - *from));
}

} // namespace

void UI_PopUp_Tutorial::Setup(Engine::Node* buttonPref, std::function<void()> onClickButton, float offset,
                              float handAngle, float timeDelayShowTut) {
    m_timeDelayShowTut = timeDelayShowTut;
    m_onClickButton = std::move(onClickButton);
    if (auto* group = UI::ReferencedComponent<Engine::CanvasGroup>(m_canvasGroup))
        group->SetAlpha(0);
    if (m_handTut)
        m_handTut->SetActive(false);
    // Without a button nothing could end the step, and the layer would block the screen.
    if (!buttonPref) {
        ClosePopUp(false, false);
        return;
    }
    CopyButton(*buttonPref);
    StartRoutine(ShowHand(offset, handAngle));
}

void UI_PopUp_Tutorial::CopyButton(Engine::Node& target) {
    m_target = &target;
    Engine::Node* copy = CopyLook(target, &target);
    copy->SetActive(true);
    copy->SetLocalRotation(0);
    copy->SetLocalScale(Engine::Vec3::One());
    // Centred on the button at its size, so it covers the button exactly.
    auto& rect = Engine::RectTransform::Require(*copy);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    const Engine::RectF bounds = Engine::RectTransform::Require(target).Rect();
    rect.SetSizeDelta({bounds.W, bounds.H});
    rect.SetAnchoredPosition({0, 0});
    m_rectButton = copy;

    if (!copy->GetComponent<Engine::Button>())
        copy->AddComponent<Engine::Button>();
    copy->GetComponent<Engine::Button>()->OnClick().Connect([this] { OnButtonCopyClicked(); });
    auto* image = copy->GetComponent<Engine::Image>();
    if (!image)
        image = copy->AddComponent<Engine::Image>();
    image->SetRaycastTarget(true);

    StopAllRoutines();
    StartRoutine(Reveal());
}

void UI_PopUp_Tutorial::OnButtonCopyClicked() {
    // The callback outlives the close, which may reuse the popup for the next step.
    std::function<void()> onClick = std::move(m_onClickButton);
    if (auto* button = UI::ReferencedComponent<Engine::Button>(m_target))
        button->OnClick().Emit();
    ClosePopUp(true, false);
    if (onClick)
        onClick();
}

Engine::Routine UI_PopUp_Tutorial::Reveal() {
    co_await Engine::WaitForSeconds(m_timeDelayShowTut);
    Engine::Node* copy = m_rectButton.Get();
    if (!copy)
        co_return;
    copy->SetParent(m_buttonTransParent.Get(), true);
    if (Engine::Node* target = m_target.Get())
        CoverOnScreen(*copy, *target);
    if (m_maskTrans) {
        Engine::RectTransform::Require(*m_maskTrans.Get())
            .SetAnchoredPosition(Engine::RectTransform::Require(*copy).AnchoredPosition());
    }
    if (auto* group = UI::ReferencedComponent<Engine::CanvasGroup>(m_canvasGroup)) {
        Engine::Tween::Fade(
            GetNode(), [group] { return group->Alpha(); }, [group](float alpha) { group->SetAlpha(alpha); },
            1, FADE_IN_SECONDS);
    }
    co_await Engine::NextFrame();
    GetNode()->SetAsLastSibling();
}

Engine::Routine UI_PopUp_Tutorial::ShowHand(float offset, float handAngle) {
    co_await Engine::WaitForSeconds(m_timeDelayShowTut);
    Engine::Node* copy = m_rectButton.Get();
    if (!copy || !m_handTut || !m_handTutTransParent)
        co_return;
    Engine::RectTransform::Require(*m_handTutTransParent.Get())
        .SetAnchoredPosition(Engine::RectTransform::Require(*copy).AnchoredPosition());
    m_handTut->SetLocalRotation(handAngle);
    m_handTut->SetLocalScale(Engine::Vec3::One());
    m_handTut->SetActive(true);
    Engine::RectTransform::Require(*m_handTut.Get()).SetAnchoredPosition({0, offset});
}

void UI_PopUp_Tutorial::ClosePopUp(bool hasSound, bool closeByButtonBack) {
    StopAllRoutines();
    if (Engine::Node* copy = m_rectButton.Get()) {
        copy->SetActive(false);
        Engine::Node::Destroy(copy);
    }
    m_rectButton = {};
    if (m_handTut)
        m_handTut->SetActive(false);
    UIPopUp::ClosePopUp(hasSound, closeByButtonBack);
}

} // namespace Quillfen::Purrvale::Mewtune
