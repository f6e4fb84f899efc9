/*
 * Opens the preference store, registers component types and scenes, and then makes sure the
 * managers prefab lives in the keep-alive scene, where Managers looks it up by name.
 */
#include "game/startup/GameBoot.h"

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefab.h"
#include "engine/io/PrefsStore.h"
#include "engine/platform/DataFolder.h"
#include "game/data/QFPrefsDefine.h"
#include "game/startup/ComponentTypes.h"
#include "game/startup/GameScenes.h"

namespace Quillfen {

Engine::Node* GameBoot::Managers() {
    return Engine::SceneManager::KeepAliveScene()->Find("Managers");
}

bool GameBoot::Boot(std::string& error) {
    // The preference store follows the data folder of this run (tests boot with their own).
    Engine::PrefsStore::Open(Engine::DataFolder::Path());
    QFPrefsDefine::ApplyReduceMotion();
    RegisterComponentTypes();
    GameScenes::Register();
    // A repeated boot stops here, so no second set of managers is made, though the steps above
    // have run again.
    if (Managers())
        return true;
    Engine::Node* managers = Engine::Prefab::Instantiate(MANAGERS_PREFAB, nullptr, &error);
    if (!managers)
        return false;
    Engine::SceneManager::KeepAlive(managers);
    return true;
}

} // namespace Quillfen
