#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class Node;
}

namespace Quillfen::Purrvale::UI {

// Flies a UI object to a target along a quadratic curve that bends to one side of the straight
// line, fixed when the flight starts. Speeds are in world units: on a canvas one world unit is
// the canvas height seen by the main camera's one unit, so a flight takes the same time on
// the canvas as beside it in the world.
//
// Prefab fields: "m_flySpeed" (world units a second), "m_flyEase" (an ease's name),
// "m_minLongRate", "m_maxLongRate" (where along the line the bend sits),
// "m_minHeightControlRate", "m_maxHeightControlRate" (how far it leaves the line, relative to
// the line's length).
class UIMoveCurve : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIMoveCurve";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_flySpeed", m_flySpeed);
        v("m_flyEase", m_flyEaseName);
        v("m_minLongRate", m_minLongRate);
        v("m_maxLongRate", m_maxLongRate);
        v("m_minHeightControlRate", m_minHeightControlRate);
        v("m_maxHeightControlRate", m_maxHeightControlRate);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Moves `item` from where it is to `target` after `delayTime` seconds, then runs
    // `onFinishedMove` (may be empty). `curveDirection`'s sign picks the side of the bend.
    // With no item or target, or no distance to go, the item (if any) is put at the target
    // and the callback still runs after the delay.
    void Move(Engine::Node* item, Engine::Node* target, float delayTime, std::function<void()> onFinishedMove,
              int curveDirection);
    // Start, bend and end of a curve from `startPoint` to `endPoint`, `distance` apart. A
    // curve of no length is a point: all three are the start.
    std::array<Engine::Vec3, 3> PosList(Engine::Vec3 startPoint, Engine::Vec3 endPoint, float distance,
                                        int curveDirection) const;
    // Seconds a flight from `start` to `end` takes: the time Move uses; 0 without either.
    float MoveDuration(const Engine::Node* start, const Engine::Node* end) const;

    // The point of the curve p0 → p1 → p2 at t (0…1).
    static Engine::Vec3 CurvePoint(const std::array<Engine::Vec3, 3>& points, float t);
    // Units of the node's world position per world unit: the canvas's units on a canvas, else 1.
    static float UnitsPerWorldUnit(const Engine::Node& node);

    float FlySpeed() const { return m_flySpeed; }

  private:
    // Seconds to cover `distance` units of `node`'s space.
    float Duration(const Engine::Node& node, float distance) const;

    float m_flySpeed = 16;
    std::string m_flyEaseName = "InOutQuad";
    Engine::Ease m_flyEase = Engine::Ease::InOutQuad;
    float m_minLongRate = 0.15f;
    float m_maxLongRate = 0.44f;
    float m_minHeightControlRate = 0.22f;
    float m_maxHeightControlRate = 0.33f;
};

} // namespace Quillfen::Purrvale::UI
