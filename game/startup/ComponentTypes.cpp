#include "game/startup/ComponentTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/io/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Quillfen {

void RegisterComponentTypes() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Engine::Camera>("Camera");
    ComponentRegistry::Register<Engine::SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<Engine::ObjectPool>("ObjectPool");
}

} // namespace Quillfen
