#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {
class ScrollView;
}

namespace Quillfen::Purrvale::UI {

// A fling for a vertical scroll view, on the scroll view's node: a drag let go glides on by
// thirty times the last step's movement (at most maxRangeChange units), easing into place
// with a critically damped spring, and any new touch or drag stops the glide. The scroll
// view's own inertia gives way to it.
//
// Prefab fields: "speedMove" (the spring's smoothing time in frames), "maxRangeChange".
class ScrollRectMove : public Engine::Behaviour,
                       public Engine::PointerDownHandler,
                       public Engine::DragHandler {
  public:
    static constexpr const char* CLASS_NAME = "ScrollRectMove";
    // How many times the last drag step the glide goes on.
    static constexpr float FLING_FACTOR = 30;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("speedMove", speedMove);
        v("maxRangeChange", maxRangeChange);
    }

    float speedMove = 5;
    float maxRangeChange = 5000;

    bool IsGliding() const { return LerpV; }
    float TargetV() const { return targetV; }

    void OnPointerDown(Engine::PointerEventData& event) override;
    void OnBeginDrag(Engine::PointerEventData& event) override;
    void OnDrag(Engine::PointerEventData& event) override;
    void OnEndDrag(Engine::PointerEventData& event) override;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    void Hold(const Engine::PointerEventData& event);
    // A screen point in the scroll view's units (y up); false when it has no place on screen.
    bool ToLocal(Engine::Vec2 screen, Engine::Vec2& local) const;

    Engine::ScrollView* scroll = nullptr;
    float targetV = 0;
    bool LerpV = false;
    Engine::Vec2 lastPos;
    Engine::Vec2 distance;
    float velocity = 0;
};

} // namespace Quillfen::Purrvale::UI
