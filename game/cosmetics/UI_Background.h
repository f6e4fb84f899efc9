#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

namespace Engine {
class SpriteRenderer;
}

namespace Quillfen::Purrvale::Mewtune {

// The theme's backdrop behind the play field: the main background and, hanging under its
// bottom edge, a strip that carries the floor on where a tall screen (or the background
// sliding up for the shop) shows more than the main image. Both are sprites drawn in the
// world, behind the tiles by their sorting order; their nodes are children of this
// component's node, which is the node the background moves by.
//
// The strip follows the screen: when the screen's size changes (a resized window) it is sized
// again for the new shape.
//
// Prefab fields: "mainBG" and "botBGOffset" (@references to the two nodes, each with a
// SpriteRenderer).
class UI_Background final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UI_Background";
    // Design height of the main background, in pixels.
    static constexpr float BG_HEIGHT = 1920.0f;

    template <class V> void Reflect(V& v) {
        v("mainBG", m_mainBG);
        v("botBGOffset", m_botBGOffset);
    }
    const char* TypeName() const override { return CLASS_NAME; }

    // Shows a theme's two images and sizes the strip for the screen. A null image clears
    // that image.
    void ChangeThem(std::shared_ptr<const Engine::Sprite> mainBG,
                    std::shared_ptr<const Engine::Sprite> botBGOffset);
    // Sizes the strip for the screen's shape: `botBGOffsetHeight` (the strip's pixel height)
    // on a 9:16 screen, taller in proportion on taller screens. Its width is left as it is,
    // and its top edge is put on the main background's bottom edge.
    void CalculateSizeRect(float botBGOffsetHeight);

    // The strip's height for the current screen, in pixels of its image.
    static float StripHeight(float botBGOffsetHeight);

  protected:
    void Update() override;

  private:
    static Engine::SpriteRenderer* RendererOf(const Engine::NodeRef& image);
    // The main background's bottom edge in this node's space.
    float MainBottom() const;

    Engine::NodeRef m_mainBG;
    Engine::NodeRef m_botBGOffset;
    // The screen the strip was last sized for.
    int m_sizedForWidth = 0;
    int m_sizedForHeight = 0;
};

} // namespace Quillfen::Purrvale::Mewtune
