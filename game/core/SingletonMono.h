#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Quillfen {

// Base of the long-lived managers: one instance per T, reached through T::Instance(), and
// kept alive across scene loads. T names itself for the node Instance() may have to make:
//     class SoundManager : public SingletonMono<SoundManager> {
//     public:
//         static constexpr const char* CLASS_NAME = "SoundManager";
//     };
// A manager is either placed in a scene (its creation step registers it) or made on first
// use. A copy that a later scene brings along destroys its own node when created.
// Instance() belongs to the main thread, like everything else that touches nodes.
template <class T> class SingletonMono : public Engine::Behaviour {
  public:
    // Never null while the engine runs: the registered instance, else the first live T
    // found in the scenes (the nodes of any other live T are destroyed), else a new node
    // named after T carrying a new T.
    static T* Instance() {
        if (!m_instance)
            m_instance = FindLiveInstance();
        if (!m_instance)
            m_instance = Engine::Node::Create(T::CLASS_NAME)->template AddComponent<T>();
        return static_cast<T*>(m_instance);
    }

    ~SingletonMono() override {
        if (m_instance == this)
            m_instance = nullptr;
    }

    const char* TypeName() const override { return T::CLASS_NAME; }

  protected:
    // The creation step. A subclass that extends it calls this first and goes on only when
    // IsSingletonInstance() holds afterwards.
    void Awake() override {
        if (m_instance && m_instance != this) {
            Engine::Node::Destroy(GetNode());
            return;
        }
        m_instance = this;
        Engine::SceneManager::KeepAlive(GetNode());
        InitSingleton();
    }

    // Runs once, on the instance that won registration.
    virtual void InitSingleton() {}

    bool IsSingletonInstance() const { return m_instance == this; }

  private:
    static T* FindLiveInstance() {
        std::vector<T*> found;
        for (Engine::Scene* scene :
             {Engine::SceneManager::KeepAliveScene(), Engine::SceneManager::ActiveScene()})
            for (std::size_t i = 0; i < scene->RootCount(); ++i)
                scene->Root(i)->GetComponentsInChildren(found);
        T* first = nullptr;
        for (T* candidate : found) {
            // A node already on its way out is not live; a duplicate's creation step may
            // have marked it earlier in this frame.
            if (candidate->GetNode()->IsPendingDestroy())
                continue;
            if (!first)
                first = candidate;
            else
                Engine::Node::Destroy(candidate->GetNode());
        }
        return first;
    }

    // Kept as the base type so the destructor can compare it without converting a half
    // destroyed T.
    static inline SingletonMono* m_instance = nullptr;
};

} // namespace Quillfen
