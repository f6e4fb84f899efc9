#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

// An orthographic 2D camera: it looks at its node's world position (rotation is not
// used) and shows OrthographicSize world units above and below the centre of the screen.
// Screen points are window pixels, origin top left, y down, as touches are; the screen size
// is Screen's. The main camera is the first enabled camera of the active scene, then of the
// keep-alive scene; with none, a default camera at the origin stands in.
class Camera final : public Behaviour {
  public:
    static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 5;

    // Half the visible height in world units.
    float OrthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;
    // What the frame is cleared to before the world is drawn.
    Color BackgroundColor = Color::Black();

    template <class V> void Reflect(V& v) {
        v("orthographicSize", OrthographicSize);
        v("backgroundColor", BackgroundColor);
    }
    const char* TypeName() const override { return "Camera"; }

    static Camera& Main();

    Vec2 Position() const;
    // Screen width over height.
    float Aspect() const;
    // Half the visible width in world units.
    float HalfWidth() const { return OrthographicSize * Aspect(); }
    float PixelsPerUnit() const;

    // World units to screen pixels, and back.
    Affine2 WorldToScreenMatrix() const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // z is 0: the camera sees a plane.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
