/*
 * Ties the startup component classes to their CLASS_NAME strings in the component registry. Where
 * a class returns the same constant from TypeName, as QF_GameInitializer does, the registered and
 * the reported name stay equal.
 */
#include "game/startup/StartupTypes.h"

#include "engine/io/ComponentRegistry.h"
#include "game/startup/GameInitializer.h"
#include "game/startup/LoadingSceneController.h"
#include "game/startup/QF_GameInitializer.h"
#include "game/startup/SongStartFlow.h"
#include "game/startup/UIButtonPlayLastSong.h"

namespace Quillfen {

void RegisterStartupTypes() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Purrvale::SongStartFlow>(Purrvale::SongStartFlow::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::LoadingSceneController>(
        Purrvale::LoadingSceneController::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::GameInitializer>(Purrvale::GameInitializer::CLASS_NAME);
    // Needs its own CLASS_NAME: the constant inherited from GameInitializer would register the
    // base's name a second time.
    ComponentRegistry::Register<Purrvale::QF_GameInitializer>(Purrvale::QF_GameInitializer::CLASS_NAME);
    ComponentRegistry::Register<Purrvale::UIButtonPlayLastSong>(Purrvale::UIButtonPlayLastSong::CLASS_NAME);
}

} // namespace Quillfen
