#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "game/core/SingletonMono.h"
#include "game/scenes/SceneID.h"

namespace Engine {
class Scene;
}

namespace Quillfen {

// Every scene change of the game: straight to a scene, or through the loading scene with a
// loading step that the loading scene runs before it loads the target. It follows the
// active scene for the profile (which defers saves during gameplay) and for tracking.
class QFSceneManager : public SingletonMono<QFSceneManager> {
  public:
    static constexpr const char* CLASS_NAME = "QFSceneManager";

    using LoadingAction = std::function<void()>;

    // Told the name of each scene that becomes active, as tracking's current screen; set by
    // the tracking side, may be empty.
    std::function<void(std::string_view screenName)> SetCurrentScreen;

    // Build index of the scene that became active last.
    int CurrentSceneSave = 0;
    // The scene the loading scene loads next.
    int NewTargetScene = 0;

    // Replaces the active scene with sceneIndex, or with the loading scene when loadAsync
    // is set (which then loads sceneIndex). The loading action, which may be empty, is kept
    // for the loading scene until the next LoadScene. Inside a frame the change happens at
    // the frame's end.
    void LoadScene(int sceneIndex, LoadingAction loadingAction = {}, bool loadAsync = false);
    void LoadScene(SceneID scene, LoadingAction loadingAction = {}, bool loadAsync = false) {
        LoadScene(static_cast<int>(scene), std::move(loadingAction), loadAsync);
    }

    // Build index of the active scene.
    int CurrentScene() const;
    // Build index of the scene that was active when the last load was asked for.
    int LastScene() const { return m_lastScene; }
    // The loading step handed to the loading scene; empty when the last load had none.
    const LoadingAction& GetLoadingAction() const { return m_loadingAction; }
    // The scene's name; empty when no scene of the build has that index.
    static std::string GetSceneName(int buildIndex);

  protected:
    void InitSingleton() override;
    void OnDestroy() override;

  private:
    void OnActiveSceneChanged(Engine::Scene& scene);

    int m_lastScene = 0;
    LoadingAction m_loadingAction;
    Engine::Signal<int, Engine::Scene&>::Token m_sceneChangedToken = 0;
};

} // namespace Quillfen
