#include "game/ui/ScrollRectMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SmoothDamp.h"

namespace Quillfen::Purrvale::UI {
namespace {

// Close enough to the target to stop: a thousandth of a pixel on the tallest lists.
constexpr float ARRIVED = 1e-5f;

} // namespace

void ScrollRectMove::Start() {
    scroll = GetNode()->GetComponent<Engine::ScrollView>();
}

bool ScrollRectMove::ToLocal(Engine::Vec2 screen, Engine::Vec2& local) const {
    const auto* rect = GetNode()->GetComponent<Engine::RectTransform>();
    const std::optional<Engine::Vec2> point = rect ? rect->ScreenToLocal(screen) : std::nullopt;
    if (point)
        local = *point;
    return point.has_value();
}

void ScrollRectMove::Hold(const Engine::PointerEventData& event) {
    LerpV = false;
    velocity = 0;
    ToLocal(event.Position, lastPos);
}

void ScrollRectMove::OnPointerDown(Engine::PointerEventData& event) {
    Hold(event);
}

void ScrollRectMove::OnBeginDrag(Engine::PointerEventData& event) {
    Hold(event);
}

void ScrollRectMove::OnDrag(Engine::PointerEventData& event) {
    // Where the finger was before this step, so that the end of the drag measures the
    // last step's movement even when the finger lifts without moving again.
    LerpV = false;
    velocity = 0;
    ToLocal(event.Position - event.Delta, lastPos);
}

void ScrollRectMove::OnEndDrag(Engine::PointerEventData& event) {
    if (!scroll)
        scroll = GetNode()->GetComponent<Engine::ScrollView>();
    const Engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    Engine::Vec2 position;
    if (!content || !ToLocal(event.Position, position))
        return;
    const float height = content->Rect().H;
    if (height <= 0)
        return;
    distance = position - lastPos;
    const float change = std::min(maxRangeChange, distance.Length() * FLING_FACTOR) / height;
    // A finger moving up pulls later songs into view: towards the bottom, where the vertical
    // position is 0.
    const float current = scroll->VerticalNormalizedPosition();
    targetV = std::clamp(distance.y >= 0 ? current - change : current + change, 0.0f, 1.0f);
    scroll->StopMovement();
    velocity = 0;
    LerpV = true;
}

void ScrollRectMove::LateUpdate() {
    if (!LerpV || !scroll)
        return;
    const float dt = static_cast<float>(Engine::Time::UnscaledDeltaTime());
    const float current = scroll->VerticalNormalizedPosition();
    const float next = Engine::SmoothDamp(current, targetV, velocity, speedMove * dt, dt);
    scroll->SetVerticalNormalizedPosition(next);
    if (std::fabs(next - targetV) <= ARRIVED) {
        scroll->SetVerticalNormalizedPosition(targetV);
        LerpV = false;
    }
}

} // namespace Quillfen::Purrvale::UI
