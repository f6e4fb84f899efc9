/*
 * Counts created groups and turns the count into keys, with the counters held in statics that
 * outlive a scene. PrepareNewGame or SetProgress sets them before a run, TakeNote, SpawnKey and
 * CollectKey move them during it, and EndGame works out what carries over. Awake registers the key
 * prefab that SpawnKey later asks the pool for by name.
 */
#include "game/gameplay/MT_RewardKeyManager.h"

#include "engine/io/ObjectPool.h"
#include "engine/io/Prefab.h"
#include "game/data/ProfileManager.h"
#include "game/data/RemoteConfigStore.h"
#include "game/gameplay/MT_PoolItem.h"
#include "game/gameplay/UIKeyCollected.h"

namespace Quillfen::Purrvale::Mewtune {

void MT_RewardKeyManager::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    m_keyPrefab = context.Load<Engine::Prefab>(m_keyPref, "m_keyPref");
}

void MT_RewardKeyManager::Awake() {
    s_instance = this;
    Engine::ObjectPool* pool = Pool();
    if (!pool || !m_keyPrefab)
        return;
    pool->Register(
        {.Name = m_keyPrefab->Name(),
         .Factory = [prefab = m_keyPrefab] { return Engine::Prefab::InstantiateDetached(*prefab); },
         .PreInstantiate = m_keyPreInstantiate,
         .AllowInstantiateMore = true,
         .MaxInstantiate = 0,
         .Category = MT_PoolItem::DEFAULT_CATEGORY});
}

void MT_RewardKeyManager::OnDestroy() {
    // Clears the pointer only if it is still this object's, so a newer manager that woke first is
    // not wiped out.
    if (s_instance == this)
        s_instance = nullptr;
}

Engine::ObjectPool* MT_RewardKeyManager::Pool() const {
    return m_notes ? m_notes->GetComponent<Engine::ObjectPool>() : nullptr;
}

UIKeyCollected* MT_RewardKeyManager::KeyBar() const {
    return m_keyCollectedNode ? m_keyCollectedNode->GetComponent<UIKeyCollected>() : nullptr;
}

void MT_RewardKeyManager::PrepareNewGame() {
    RewardNoteRequire = RemoteConfigStore::Instance()->RemoteConfigData().Mewtune_KeyNoteRequired;
    const ProfileManager* profile = ProfileManager::Instance();
    KeyCollected = profile->MT_KeyCollected();
    NoteCount = profile->MT_NoteCount();
    if (UIKeyCollected* bar = KeyBar())
        bar->SetUp(KeyCollected);
}

void MT_RewardKeyManager::SetProgress(int noteCount, int keyCollected, int noteRequire) {
    NoteCount = noteCount;
    KeyCollected = keyCollected;
    RewardNoteRequire = noteRequire;
    if (UIKeyCollected* bar = KeyBar())
        bar->SetUp(KeyCollected);
}

void MT_RewardKeyManager::TakeNote() {
    if (KeyCollected < REWARD_KEYS_REQUIRE)
        ++NoteCount;
}

Engine::Node* MT_RewardKeyManager::SpawnKey(int noteCount, Engine::Node* parent) {
    if (noteCount > MAX_KEY_NOTE_COUNT)
        return nullptr;
    // A requirement of 0 or below would turn every single tile into a key.
    if (RewardNoteRequire <= 0 || NoteCount < RewardNoteRequire)
        return nullptr;
    // Progress may have been carried in under a larger requirement; the chest's keys are
    // all held all the same.
    if (KeyCollected >= REWARD_KEYS_REQUIRE)
        return nullptr;
    Engine::ObjectPool* pool = Pool();
    Engine::Node* key = pool && m_keyPrefab && parent ? pool->Spawn(m_keyPrefab->Name(), parent) : nullptr;
    if (!key)
        return nullptr;
    // Reset only once a key exists, so a failed spawn keeps the count and a later call can try
    // again. The same holds when a stack comes up at 90 of 90: the next single tile gets the key.
    NoteCount = 0;
    // A pooled key may still carry the scale and place of its last use.
    key->SetLocalScale(Engine::Vec3::One());
    key->SetLocalPosition({});
    return key;
}

void MT_RewardKeyManager::CollectKey() {
    ++KeyCollected;
    if (UIKeyCollected* bar = KeyBar())
        bar->DisplayKeyCollected(KeyCollected);
}

// With 200 groups, 30 saved and a requirement of 90, the result is 230 % 90 = 50. The two special
// values return first; 0 would otherwise be a division by zero.
int MT_RewardKeyManager::ProgressAfterRun(int groupsLeftPlay, int savedNoteCount, int noteRequire) {
    const int progress = groupsLeftPlay + savedNoteCount;
    if (noteRequire == REQUIRE_NO_WRAP)
        return progress;
    if (noteRequire == REQUIRE_RESET)
        return 0;
    return progress % noteRequire;
}

void MT_RewardKeyManager::EndGame(int groupsLeftPlay) {
    NoteCount =
        ProgressAfterRun(groupsLeftPlay, ProfileManager::Instance()->MT_NoteCount(), RewardNoteRequire);
}

} // namespace Quillfen::Purrvale::Mewtune
