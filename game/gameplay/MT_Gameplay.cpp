/*
 * Points the gameplay and background canvases at the main camera once the component starts.
 * SetCamRender can be called again later to move both to another camera.
 */
#include "game/gameplay/MT_Gameplay.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::Mewtune {

void MT_Gameplay::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UI::CheckReferencedComponent<Engine::Canvas>(m_gameplayCanvas, "m_gameplayCanvas", "Canvas", context);
    UI::CheckReferencedComponent<Engine::Canvas>(m_bgCanvas, "m_bgCanvas", "Canvas", context);
}

void MT_Gameplay::Start() {
    SetCamRender(Engine::Camera::Main());
}

void MT_Gameplay::SetCamRender(Engine::Camera& mainCam) {
    // Both references are looked up on each call, and one that yields no canvas is skipped without
    // stopping the other.
    for (Engine::Canvas* canvas : {GameplayCanvas(), BgCanvas()})
        if (canvas)
            canvas->SetWorldCamera(&mainCam);
}

Engine::Canvas* MT_Gameplay::GameplayCanvas() const {
    return UI::ReferencedComponent<Engine::Canvas>(m_gameplayCanvas);
}

Engine::Canvas* MT_Gameplay::BgCanvas() const {
    return UI::ReferencedComponent<Engine::Canvas>(m_bgCanvas);
}

} // namespace Quillfen::Purrvale::Mewtune
