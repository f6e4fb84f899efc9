#pragma once
#include "engine/anim/Fadeable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace Engine {

class RectTransform;
class RenderDevice;

// What a canvas hands a graphic to draw it: where its rectangle lies on screen, the alpha
// of the canvas groups above it and the screen pixels per canvas unit.
struct GraphicDrawContext {
    Affine2 ToScreen;
    RectF Rect;
    float Alpha = 1;
    float PixelsPerUnit = 1;
};

// Something a canvas draws in a node's rectangle (an image, a text). A node shows one
// graphic; a second one on the same node is ignored with a warning. Its colour multiplies
// what it draws, and a tint set by a control on top of it (a button's pressed colour)
// multiplies that again. A graphic that is a raycast target takes pointer events for its
// node and the nodes above it, even when it is fully transparent.
class Graphic : public Behaviour, public Fadeable {
  public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    // The colour's alpha, which the animator's fade steps animate.
    float Alpha() const override { return m_color.a; }
    void SetAlpha(float alpha) override { m_color.a = alpha; }
    Color Tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

    // Null until the graphic has woken.
    RectTransform* GetRectTransform() const { return m_rect; }

    virtual void Draw(RenderDevice& device, const GraphicDrawContext& context) = 0;

  protected:
    // The fields every graphic has, for the Reflect lists of the concrete graphics.
    template <class V> void ReflectGraphic(V& v) {
        v("color", m_color);
        v("raycastTarget", m_raycastTarget);
    }
    // Colour, tint and the groups' alpha together.
    Color DrawColor(float alpha) const;

    void Awake() override;
    void OnDestroy() override;

  private:
    Color m_color = Color::White();
    Color m_tint = Color::White();
    bool m_raycastTarget = true;
    RectTransform* m_rect = nullptr;
};

} // namespace Engine
