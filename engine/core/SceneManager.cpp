/*
 * Keeps one active scene and one keep-alive scene, and replaces the active one from registered
 * definitions. Immediate, deferred and background loads all end in Activate, which unloads the old
 * scene, builds the new one and then emits the signals. Requests made inside a frame, and all
 * background loads, wait in the shared state until ProcessFrame picks them up. There a deferred
 * load goes first, followed by progress on the oldest background load.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

struct ManagerState {
    std::map<int, SceneDefinition> definitions;
    // An empty scene with index -1 stands in before the first load, so ActiveScene has a scene to
    // return from the start.
    std::unique_ptr<Scene> active = std::make_unique<Scene>("", -1);
    std::unique_ptr<Scene> keepAlive = std::make_unique<Scene>("KeepAlive", -1);
    int pendingLoad = -1;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;
    LoadPriority priority = LoadPriority::Normal;
    Signal<Scene&> loaded;
    Signal<int, Scene&> activeChanged;
};

// Never destroyed: unloading scenes during the process's static teardown would reach
// registries that may already be gone. A clean shutdown calls FrameLoop::Reset first.
ManagerState& State() {
    static ManagerState* state = new ManagerState();
    return *state;
}

constexpr float PREPARED_PROGRESS = 0.9f;

int StepsPerFrame(LoadPriority p) {
    switch (p) {
    case LoadPriority::Low:
        return 1;
    case LoadPriority::BelowNormal:
        return 2;
    case LoadPriority::Normal:
        return 4;
    case LoadPriority::High:
        return 16;
    }
    return 4;
}

} // namespace

void SceneManager::Register(int buildIndex, SceneDefinition definition) {
    State().definitions[buildIndex] = std::move(definition);
}

bool SceneManager::IsRegistered(int buildIndex) {
    return State().definitions.count(buildIndex) > 0;
}

int SceneManager::BuildIndexOf(std::string_view name) {
    for (auto& [index, def] : State().definitions)
        if (def.Name == name)
            return index;
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) {
    auto it = State().definitions.find(buildIndex);
    return it == State().definitions.end() ? std::string{} : it->second.Name;
}

// Inside a frame, true means only that the request was accepted. There is a single pending slot,
// so the last of several requests in one frame wins.
bool SceneManager::LoadScene(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    if (FrameLoop::InFrame()) {
        State().pendingLoad = buildIndex;
        return true;
    }
    return Activate(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->m_buildIndex = buildIndex;
    // ProcessFrame compares this with the current frame, so a load makes no progress in the frame
    // that requested it, even when it has nothing to prepare.
    op->m_requestFrame = Time::FrameCount();
    State().asyncLoads.push_back(op);
    return op;
}

bool SceneManager::Activate(int buildIndex) {
    auto& s = State();
    auto it = s.definitions.find(buildIndex);
    if (it == s.definitions.end())
        return false;
    // Read before the scene object is replaced, because the change signal reports it afterwards.
    int oldIndex = s.active->BuildIndex();
    // The old scene goes first, so its OnDisable/OnDestroy run before the new Awake.
    s.active->Unload();
    // The old scene is already unloaded here, while ActiveScene still returned it to its OnDestroy
    // calls; its destructor then finds nothing left to do.
    s.active = std::make_unique<Scene>(it->second.Name, buildIndex);
    if (it->second.Build)
        it->second.Build(*s.active);
    s.loaded.Emit(*s.active);
    s.activeChanged.Emit(oldIndex, *s.active);
    return true;
}

void SceneManager::ProcessFrame() {
    auto& s = State();
    if (s.pendingLoad >= 0) {
        // The slot is emptied before activation, so a load requested while the new scene is being
        // built stays pending for the next call instead of being wiped.
        int index = std::exchange(s.pendingLoad, -1);
        Activate(index);
    }
    if (s.asyncLoads.empty())
        return;
    // One background load at a time, in request order.
    std::shared_ptr<AsyncOperation> op = s.asyncLoads.front();
    if (Time::FrameCount() <= op->m_requestFrame)
        return;
    // True only before the first step, so Prepare isn't called again while its steps are spread
    // over frames. An empty step list counts as prepared at once.
    if (!op->m_prepared && op->m_steps.empty() && op->m_nextStep == 0) {
        auto& def = s.definitions[op->m_buildIndex];
        if (def.Prepare)
            op->m_steps = def.Prepare();
    }
    // With 10 steps at Normal priority, three calls run 4, 4 and 2 steps, and progress reads 0.36,
    // 0.72 and 0.9.
    for (int n = StepsPerFrame(s.priority); n > 0 && op->m_nextStep < op->m_steps.size(); --n) {
        auto& step = op->m_steps[op->m_nextStep++];
        if (step)
            step();
    }
    op->m_prepared = op->m_nextStep >= op->m_steps.size();
    // Exactly 0.9 once prepared: callers wait for that value, and 0.9 × n / n need not be it.
    op->m_progress = op->m_prepared
                         ? PREPARED_PROGRESS
                         : PREPARED_PROGRESS * static_cast<float>(op->m_nextStep) / op->m_steps.size();
    // A prepared load whose activation is held stays at the front of the queue, so the loads
    // behind it wait as well.
    if (!op->m_prepared || !op->AllowSceneActivation)
        return;
    // Removed before activation, so code run by the new scene sees a queue without this load; the
    // local shared pointer keeps the operation alive until the callback has run.
    s.asyncLoads.erase(s.asyncLoads.begin());
    Activate(op->m_buildIndex);
    op->m_progress = 1.0f;
    op->m_done = true;
    if (op->OnCompleted)
        op->OnCompleted();
}

Scene* SceneManager::ActiveScene() {
    return State().active.get();
}
Scene* SceneManager::KeepAliveScene() {
    return State().keepAlive.get();
}

void SceneManager::KeepAlive(Node* node) {
    if (!node)
        return;
    // Only roots are owned by a scene's list, so the whole tree above the given node moves with
    // it.
    while (node->Parent())
        node = node->Parent();
    Scene* keep = State().keepAlive.get();
    if (node->GetScene() == keep || !node->GetScene())
        return;
    std::unique_ptr<Node> owned = node->DetachFromOwner();
    keep->m_roots.push_back(std::move(owned));
    node->SetSceneRecursive(keep);
}

Node* SceneManager::FindNode(std::string_view path) {
    if (Node* n = State().active->Find(path))
        return n;
    return State().keepAlive->Find(path);
}

LoadPriority SceneManager::BackgroundLoadingPriority() {
    return State().priority;
}
void SceneManager::SetBackgroundLoadingPriority(LoadPriority priority) {
    State().priority = priority;
}
Signal<Scene&>& SceneManager::SceneLoaded() {
    return State().loaded;
}
Signal<int, Scene&>& SceneManager::ActiveSceneChanged() {
    return State().activeChanged;
}

void SceneManager::Reset() {
    // Loads still queued are dropped without their OnCompleted being called. The signals are
    // cleared last, after both scenes have run their teardown.
    auto& s = State();
    s.asyncLoads.clear();
    s.pendingLoad = -1;
    s.active->Unload();
    s.keepAlive->Unload();
    s.active = std::make_unique<Scene>("", -1);
    s.keepAlive = std::make_unique<Scene>("KeepAlive", -1);
    s.definitions.clear();
    s.priority = LoadPriority::Normal;
    s.loaded.Clear();
    s.activeChanged.Clear();
}

} // namespace Engine
