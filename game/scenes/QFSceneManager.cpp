/*
 * Carries out scene changes through the engine and follows which scene is active. A load notes the
 * scene being left and keeps the loading action before the engine is asked; the engine's
 * scene-changed signal then passes the name to tracking and updates the saved index.
 */
#include "game/scenes/QFSceneManager.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Quillfen {

void QFSceneManager::InitSingleton() {
    CurrentSceneSave = CurrentScene();
    m_sceneChangedToken = Engine::SceneManager::ActiveSceneChanged().Connect(
        [this](int, Engine::Scene& scene) { OnActiveSceneChanged(scene); });
}

void QFSceneManager::OnDestroy() {
    if (m_sceneChangedToken)
        Engine::SceneManager::ActiveSceneChanged().Disconnect(m_sceneChangedToken);
}

void QFSceneManager::LoadScene(int sceneIndex, LoadingAction loadingAction, bool loadAsync) {
    m_lastScene = CurrentScene();
    int chosen = sceneIndex;
    if (loadAsync) {
        // Loading MainGame (3) with loadAsync leaves 3 here and opens LoadingScene (1); a direct
        // load keeps the old target.
        NewTargetScene = sceneIndex;
        chosen = static_cast<int>(SceneID::LoadingScene);
    }
    m_loadingAction = std::move(loadingAction);
    Engine::SceneManager::LoadScene(chosen);
}

int QFSceneManager::CurrentScene() const {
    return Engine::SceneManager::ActiveScene()->BuildIndex();
}

std::string QFSceneManager::GetSceneName(int buildIndex) {
    return Engine::SceneManager::NameOf(buildIndex);
}

void QFSceneManager::OnActiveSceneChanged(Engine::Scene& scene) {
    if (SetCurrentScreen)
        SetCurrentScreen(scene.Name());
    CurrentSceneSave = scene.BuildIndex();
}

} // namespace Quillfen
