/*
 * Registers SoundManager and SoundIngameController with the component registry, each under its own
 * CLASS_NAME; SoundEmitter is absent, as the pools add it in code.
 */
#include "game/audio/AudioTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "game/audio/SoundIngameController.h"
#include "game/audio/SoundManager.h"

namespace Quillfen {

void RegisterAudioTypes() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Purrvale::SoundManager>(Purrvale::SoundManager::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::SoundIngameController>(Purrvale::SoundIngameController::CLASS_NAME);
}

} // namespace Quillfen
