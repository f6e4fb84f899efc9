#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

namespace Engine {

class Node;

// How the registered scenes are made. Prepare returns work the loader may spread over
// frames before activation (reading files, warming caches); Build fills the new scene.
struct SceneDefinition {
    std::string Name;
    std::function<std::vector<std::function<void()>>()> Prepare;
    std::function<void(Scene&)> Build;
};

// How much of each frame a background load may take, in preparation steps per frame. A step
// count rather than milliseconds keeps headless runs identical on every machine.
enum class LoadPriority { Low, BelowNormal, Normal, High };

// A scene load in the background: progress runs to 0.9 while preparing and stays there while
// activation is held; activation makes it 1 and done.
class AsyncOperation {
  public:
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    bool AllowSceneActivation = true;
    std::function<void()> OnCompleted;

  private:
    friend class SceneManager;
    int m_buildIndex = -1;
    std::int64_t m_requestFrame = 0;
    std::vector<std::function<void()>> m_steps;
    std::size_t m_nextStep = 0;
    bool m_prepared = false;
    float m_progress = 0;
    bool m_done = false;
};

class SceneManager {
  public:
    static void Register(int buildIndex, SceneDefinition definition);
    static bool IsRegistered(int buildIndex);
    static int BuildIndexOf(std::string_view name); // -1 when unknown
    static std::string NameOf(int buildIndex);

    // Replaces the active scene. Inside a frame it happens at the end of that frame.
    static bool LoadScene(int buildIndex);
    static bool LoadScene(std::string_view name) { return LoadScene(BuildIndexOf(name)); }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene* ActiveScene();
    static Scene* KeepAliveScene();
    // Moves the node's root into the keep-alive scene, so it survives every load.
    static void KeepAlive(Node* node);
    // A node by path in the active scene, then in the keep-alive scene.
    static Node* FindNode(std::string_view path);

    static LoadPriority BackgroundLoadingPriority();
    static void SetBackgroundLoadingPriority(LoadPriority priority);

    // Emitted after a scene is built; then the active-scene change (old build index, new scene).
    static Signal<Scene&>& SceneLoaded();
    static Signal<int, Scene&>& ActiveSceneChanged();

    // Frame loop only: pending loads and background progress, at the end of each frame.
    static void ProcessFrame();
    // Unloads everything, keep-alive included, and forgets the registered scenes.
    static void Reset();

  private:
    static bool Activate(int buildIndex);
};

} // namespace Engine
