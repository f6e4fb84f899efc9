#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class Camera;
class Canvas;
} // namespace Engine

namespace Quillfen::Purrvale::Mewtune {

// The gameplay scene's two canvases that belong to the world rather than over it: the
// gameplay canvas (the run's HUD, over the falling tiles) and the background canvas (under
// them). When it starts it gives both the main camera as their world camera, so each is drawn
// among the sprites by its sort order and popups, which stay overlays, cover them.
//
// Prefab fields: "m_gameplayCanvas" and "m_bgCanvas" (nodes with a Canvas; either may be
// left unset).
class MT_Gameplay final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_Gameplay";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_gameplayCanvas", m_gameplayCanvas);
        v("m_bgCanvas", m_bgCanvas);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Both canvases are seen through `mainCam` from now on.
    void SetCamRender(Engine::Camera& mainCam);

    // Null when unset or gone.
    Engine::Canvas* GameplayCanvas() const;
    Engine::Canvas* BgCanvas() const;

  protected:
    void Start() override;

  private:
    Engine::NodeRef m_gameplayCanvas;
    Engine::NodeRef m_bgCanvas;
};

} // namespace Quillfen::Purrvale::Mewtune
