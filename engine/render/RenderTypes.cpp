#include "engine/render/RenderTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

void RegisterRenderTypes() {
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<Camera>("Camera");
    // Registering a loader again forgets what it loaded, so only the first call does it.
    static const bool spritesRegistered = [] {
        Resources::RegisterLoader<Sprite>("sprite", {".png"}, &Sprite::Load);
        return true;
    }();
    (void)spritesRegistered;
}

} // namespace Engine
