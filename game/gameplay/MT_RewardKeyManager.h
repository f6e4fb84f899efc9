#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {
class ObjectPool;
class Prefab;
} // namespace Engine

namespace Quillfen::Purrvale::Mewtune {

class UIKeyCollected;

// Turns some single-tile groups into keys. Every created group counts towards the next key
// and, once RewardNoteRequire groups have been counted, the next single-tile group holds a
// key instead of food. Three keys held open the reward chest on the result screen, and
// progress carries over from run to run through the profile.
//
// The counters are static so the run controller and the cat reach them without a
// reference; they are reloaded from the profile at every gameplay scene start and written
// back by the result screen.
//
// The key prefab is registered with the notes' pool by this manager when it wakes, before
// the run's pools are filled and indexed, so the scene's pool list need not name it.
// Prefab fields: "m_keyPref" (the key prefab's path), "m_keyPreInstantiate", "m_notes"
// (@reference to the NoteManager's node, whose pool keys come from), "m_keyCollected"
// (@reference to the key bar's node).
class MT_RewardKeyManager final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_RewardKeyManager";
    const char* TypeName() const override { return CLASS_NAME; }

    // Keys needed for the chest.
    static constexpr int REWARD_KEYS_REQUIRE = 3;
    // The largest event tile count that still shows as a single tile; stacks never hold keys.
    static constexpr int MAX_KEY_NOTE_COUNT = 2;
    // A requirement that never wraps progress at the end of a run, and one that resets it.
    static constexpr int REQUIRE_NO_WRAP = 0;
    static constexpr int REQUIRE_RESET = -1;

    // Groups created since the last key appeared.
    static inline int NoteCount = 0;
    // Keys held, those collected in this run included.
    static inline int KeyCollected = 0;
    // Groups needed per key (remote setting Mewtune_KeyNoteRequired); 0 or below: no keys.
    static inline int RewardNoteRequire = 90;

    template <class V> void Reflect(V& v) {
        v("m_keyPref", m_keyPref);
        v("m_keyPreInstantiate", m_keyPreInstantiate);
        v("m_notes", m_notes);
        v("m_keyCollected", m_keyCollectedNode);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // The gameplay scene's key manager, for the cat that eats a key; null in other scenes.
    static MT_RewardKeyManager* Instance() { return s_instance; }

    // Reloads the counters from the settings and the profile and sets the key bar up; at
    // scene start, before the first group is created.
    void PrepareNewGame();
    // Sets the counters and the key bar to a given progress (a replay's, as its run began).
    void SetProgress(int noteCount, int keyCollected, int noteRequire);
    // Counts one created group towards the next key, unless the chest's keys are all held.
    static void TakeNote();
    // A key placed in the group, or null. `noteCount` is the event's tile count as the chart
    // gives it (2 still counts as a single tile).
    Engine::Node* SpawnKey(int noteCount, Engine::Node* parent);
    // The cat ate a key: one more is held and the bar shows it.
    void CollectKey();
    // The progress the next run starts from, once `groupsLeftPlay` groups left play in this
    // one. Derived from the progress the run started with, not from the counter in play.
    static int ProgressAfterRun(int groupsLeftPlay, int savedNoteCount, int noteRequire);
    // Sets NoteCount to the progress for the next run; the first step of ending a run.
    static void EndGame(int groupsLeftPlay);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    UIKeyCollected* KeyBar() const;
    Engine::ObjectPool* Pool() const;

    std::string m_keyPref;
    int m_keyPreInstantiate = 1;
    Engine::NodeRef m_notes;
    Engine::NodeRef m_keyCollectedNode;
    std::shared_ptr<const Engine::Prefab> m_keyPrefab;

    static inline MT_RewardKeyManager* s_instance = nullptr;
};

} // namespace Quillfen::Purrvale::Mewtune
