/*
 * Flies a node along a curve with one tween. Move reads both positions once, at the call, so a
 * target that moves later is not followed; PosList fixes the bend, and CurvePoint turns the
 * tween's progress into a position. Duration brings speed into the units of the node's own space
 * before dividing. Animated or not, a flight ends in the same landing step.
 */
#include "game/ui/UIMoveCurve.h"

#include <utility>

#include "engine/anim/EaseByName.h"
#include "engine/anim/Tween.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/ui/MainGameUtils.h"

namespace Quillfen::Purrvale::UI {
void UIMoveCurve::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    // An unknown name is reported as a failure and leaves m_flyEase as it was, InOutQuad unless
    // something has set it.
    if (const auto ease = Engine::EaseByName(m_flyEaseName))
        m_flyEase = *ease;
    else
        context.Fail("field 'm_flyEase': '" + m_flyEaseName + "' is not an ease");
}

float UIMoveCurve::UnitsPerWorldUnit(const Engine::Node& node) {
    const Engine::Canvas* canvas = Engine::Canvas::RootOf(node);
    const float orthographicSize = Engine::Camera::Main().OrthographicSize;
    if (!canvas || orthographicSize <= 0)
        return 1;
    // The camera sees twice its orthographic size in height: a canvas 1920 high with a size of 5
    // gives 1920 / 10 = 192 units per world unit.
    const float units = canvas->Size().y / (2 * orthographicSize);
    return units > 0 ? units : 1;
}

float UIMoveCurve::Duration(const Engine::Node& node, float distance) const {
    const float speed = m_flySpeed * MainGameUtils::deviceWidthMultiplier() * UnitsPerWorldUnit(node);
    // A speed of nothing would never arrive; such a flight lands at once.
    return speed > 0 && distance > 0 ? distance / speed : 0.0f;
}

float UIMoveCurve::MoveDuration(const Engine::Node* start, const Engine::Node* end) const {
    if (!start || !end)
        return 0;
    return Duration(*start, (end->WorldPosition() - start->WorldPosition()).Length());
}

std::array<Engine::Vec3, 3> UIMoveCurve::PosList(Engine::Vec3 startPoint, Engine::Vec3 endPoint,
                                                 float distance, int curveDirection) const {
    const Engine::Vec3 line = endPoint - startPoint;
    // Only x and y count, since the bend lies in that plane; a line running purely along z is
    // treated as having no length.
    const float length = Engine::Vec2(line.x, line.y).Length();
    // With no line there is no side to bend to, and normalising would divide by zero.
    if (length <= 0 || distance <= 0)
        return {startPoint, startPoint, endPoint};
    const Engine::Vec3 middle = startPoint + line * Engine::Random::Range(m_minLongRate, m_maxLongRate);
    // The line's direction turned a quarter turn counterclockwise: a line of (3, 4) has length 5
    // and gives (-0.8, 0.6). A curveDirection of 0 keeps this side, as positive values do.
    Engine::Vec3 normal(-line.y / length, line.x / length, 0);
    if (curveDirection < 0)
        normal = normal * -1.0f;
    // This is the height of the control point, not of the path. With a distance of 500 and a rate
    // of 0.3 the control point sits 150 off the line, and the curve itself leaves it by at most
    // half that, 75.
    const float height = Engine::Random::Range(m_minHeightControlRate, m_maxHeightControlRate);
    return {startPoint, middle + normal * (height * distance), endPoint};
}

Engine::Vec3 UIMoveCurve::CurvePoint(const std::array<Engine::Vec3, 3>& points, float t) {
    return Engine::Lerp(Engine::Lerp(points[0], points[1], t), Engine::Lerp(points[1], points[2], t), t);
}

void UIMoveCurve::Move(Engine::Node* item, Engine::Node* target, float delayTime,
                       std::function<void()> onFinishedMove, int curveDirection) {
    const Engine::Vec3 start = item ? item->WorldPosition() : Engine::Vec3{};
    // Without a target the end is the start, so the distance and duration come out as 0 and the
    // call takes the plain delay below.
    const Engine::Vec3 end = target ? target->WorldPosition() : start;
    const float distance = (end - start).Length();
    const float duration = item ? Duration(*item, distance) : 0.0f;
    const std::array<Engine::Vec3, 3> points = PosList(start, end, distance, curveDirection);
    Engine::NodeRef moved(item);
    // Sets the exact end position if the node still exists, and runs the callback whether it does
    // or not.
    auto land = [moved, end, done = std::move(onFinishedMove)] {
        if (Engine::Node* node = moved.Get())
            node->SetWorldPosition(end);
        if (done)
            done();
    };
    if (!item || duration <= 0) {
        // Nothing to animate: the tween below needs a node, so the wait is a plain delay.
        Engine::Tween::Value(GetNode(), 0, 1, delayTime, [](float) {}).OnComplete(std::move(land));
        return;
    }
    Engine::Tween::Value(item, 0, 1, duration,
                         [moved, points](float t) {
                             if (Engine::Node* node = moved.Get())
                                 node->SetWorldPosition(CurvePoint(points, t));
                         })
        .SetEase(m_flyEase)
        .SetDelay(delayTime)
        .OnComplete(std::move(land));
}

} // namespace Quillfen::Purrvale::UI
