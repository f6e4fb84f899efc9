/*
 * Takes tiles and groups from the object pool, tracks the ones in play and gives them back. Two
 * lists hold what is active in the order it was added, which TileCanEat and ChangeTheme depend on,
 * and two maps find an entry by node name. A map entry outlives its instance's return to the pool:
 * only its Live flag is cleared, so lookups test that flag and the next spawn under the same name
 * revives the entry. Prepare fills the maps from the pool's children and belongs before play.
 */
#include "game/gameplay/NoteManager.h"

#include <algorithm>

#include "engine/anim/TweenManager.h"
#include "engine/core/Node.h"
#include "engine/io/ObjectPool.h"
#include "engine/io/Prefab.h"
#include "game/gameplay/TileController.h"
#include "game/gameplay/TileGroup.h"

namespace Quillfen::Purrvale::Mewtune {

void NoteManager::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    // A prefab that does not load leaves its template name unchanged.
    if (auto prefab = context.Load<Engine::Prefab>(m_notePref, "m_notePref"))
        m_noteTemplate = prefab->Name();
    if (auto prefab = context.Load<Engine::Prefab>(m_groupPref, "m_groupPref"))
        m_groupTemplate = prefab->Name();
}

Engine::ObjectPool* NoteManager::Pool() const {
    return GetNode()->GetComponent<Engine::ObjectPool>();
}

void NoteManager::Prepare() {
    Engine::Node* poolNode = GetNode();
    const std::size_t count = poolNode->ChildCount();
    // The full child count is an upper bound for either kind: 30 tiles and 10 groups reserve 40
    // places in each container, so using the pooled instances does not make them grow.
    m_listActiveTile.reserve(count);
    m_listActiveGroup.reserve(count);
    m_dictActiveTile.reserve(count);
    m_dictActiveGroup.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Engine::Node* instance = poolNode->Child(i);
        // Names serve as keys, so they must be unique: of two children with the same name only the
        // first gets an entry. Everything starts as not live.
        if (auto* group = instance->GetComponent<TileGroup>())
            m_dictActiveGroup.try_emplace(instance->Name(), GroupEntry{group, false});
        else
            m_dictActiveTile.try_emplace(instance->Name(),
                                         TileEntry{instance->GetComponent<TileController>(), false});
    }
    // A stack may take every pooled tile, so each group has room for them all: laying out a
    // stack never grows its child list.
    for (auto& [name, entry] : m_dictActiveGroup)
        entry.Group->GetNode()->ReserveChildren(m_dictActiveTile.size());
}

Engine::Node* NoteManager::Spawn(const std::string& templateName, Engine::Node* parent,
                                 Engine::Vec3 localPos) {
    Engine::ObjectPool* pool = Pool();
    Engine::Node* instance = pool ? pool->Spawn(templateName, parent) : nullptr;
    if (!instance)
        return nullptr;
    instance->SetLocalPosition(localPos);
    // A pooled instance may come back with the scale of its last use, so it is reset along with
    // the position.
    instance->SetLocalScale(Engine::Vec3::One());
    return instance;
}

TileGroup* NoteManager::NewGroup(Engine::Node* parent, Engine::Vec3 localPos) {
    Engine::Node* instance = Spawn(m_groupTemplate, parent, localPos);
    if (!instance)
        return nullptr;
    auto* group = instance->GetComponent<TileGroup>();
    // For a name already registered this finds the old entry, and the assignment after it is what
    // makes it live again.
    auto [entry, added] = m_dictActiveGroup.try_emplace(instance->Name());
    entry->second = {group, true};
    m_listActiveGroup.push_back(group);
    return group;
}

TileController* NoteManager::NewTile(Engine::Node* parent, Engine::Vec3 localPos) {
    Engine::Node* instance = Spawn(m_noteTemplate, parent, localPos);
    if (!instance)
        return nullptr;
    auto* tile = instance->GetComponent<TileController>();
    m_listActiveTile.push_back(instance);
    RegisterTile(*instance, tile);
    return tile;
}

// The key is registered without a TileController, and that null is how IsKey tells it from other
// tiles. Its name is kept for ChangeTheme to skip; a second key replaces the first one's name.
void NoteManager::AddKeyTile(Engine::Node* key) {
    if (!key)
        return;
    m_listActiveTile.push_back(key);
    m_tileKeyName = key->Name();
    RegisterTile(*key, nullptr);
}

void NoteManager::RegisterTile(Engine::Node& tile, TileController* entry) {
    auto [it, added] = m_dictActiveTile.try_emplace(tile.Name());
    it->second = {entry, true};
}

NoteManager::TileEntry* NoteManager::LiveTileEntry(const Engine::Node& tile) {
    auto it = m_dictActiveTile.find(tile.Name());
    return it != m_dictActiveTile.end() && it->second.Live ? &it->second : nullptr;
}

void NoteManager::DestroyTile(Engine::Node* tile) {
    TileEntry* entry = tile ? LiveTileEntry(*tile) : nullptr;
    if (!entry)
        return;
    // Cleared before the tweens are completed, so a completion callback that asks to destroy the
    // same tile returns at the check above.
    entry->Live = false;
    std::erase(m_listActiveTile, tile);
    Engine::TweenManager::Complete(tile);
    if (Engine::ObjectPool* pool = Pool())
        pool->Despawn(tile);
}

bool NoteManager::DestroyGroup(TileGroup* group) {
    if (!group)
        return false;
    Engine::Node* node = group->GetNode();
    auto it = m_dictActiveGroup.find(node->Name());
    if (it == m_dictActiveGroup.end() || !it->second.Live)
        return false;
    it->second.Live = false;
    std::erase(m_listActiveGroup, group);
    // The tiles go back before their group does; otherwise they would leave with it while still
    // listed as active.
    if (node->ChildCount() > 0)
        ClearAllTiles(node, node->ChildCount());
    if (Engine::ObjectPool* pool = Pool())
        pool->Despawn(node);
    return true;
}

void NoteManager::ClearAllTiles(Engine::Node* group, std::size_t childCount) {
    for (std::size_t i = 0; i < childCount; ++i) {
        // The first child is taken each time because a despawned tile leaves the group and the
        // rest move up. Stepping through by index would skip every other tile.
        Engine::Node* child = group->Child(0);
        if (!child)
            return;
        DestroyTile(child);
        // A child the registry does not know would stay first and block the rest; it goes
        // back to the pool by itself, or, not being pooled, stays with the group.
        if (group->Child(0) == child && !(Pool() && Pool()->Despawn(child)))
            return;
    }
}

// Takes the group's tiles out of the active list only. They stay live in the map, so TileCanEat
// passes them over while FindTile still finds them.
void NoteManager::RemoveMissingTile(Engine::Node* group) {
    for (std::size_t i = 0; i < group->ChildCount(); ++i)
        std::erase(m_listActiveTile, group->Child(i));
}

void NoteManager::StopAllDottweenInGroup(Engine::Node* group) {
    for (std::size_t i = 0; i < group->ChildCount(); ++i) {
        Engine::Node* child = group->Child(i);
        // Kill stops a tween where it stands, so a sideways move may be left half done; x is put
        // back to 0 and the height is kept.
        Engine::TweenManager::Kill(child);
        Engine::Vec3 position = child->LocalPosition();
        position.x = 0;
        child->SetLocalPosition(position);
    }
}

// The key gives null here just as an unknown or returned tile does; IsKey tells them apart.
TileController* NoteManager::FindTile(const std::string& tileName) const {
    auto it = m_dictActiveTile.find(tileName);
    return it != m_dictActiveTile.end() && it->second.Live ? it->second.Tile : nullptr;
}

TileGroup* NoteManager::FindGroup(const std::string& groupName) const {
    auto it = m_dictActiveGroup.find(groupName);
    return it != m_dictActiveGroup.end() && it->second.Live ? it->second.Group : nullptr;
}

bool NoteManager::IsKey(const Engine::Node& tile) const {
    auto it = m_dictActiveTile.find(tile.Name());
    return it != m_dictActiveTile.end() && it->second.Live && !it->second.Tile;
}

Engine::Node* NoteManager::TileCanEat(float mouthPosY, float posDieY) {
    if (m_listActiveTile.empty())
        return nullptr;
    // At most one tile is dropped per call, and only from the front. With the limit at -5, the
    // mouth at 0 and tiles at -6, -1 and 2, the first is destroyed, the second is passed over and
    // the third is returned. A tile exactly at the mouth's height is not returned.
    if (m_listActiveTile.front()->WorldPosition().y <= posDieY)
        DestroyTile(m_listActiveTile.front());
    auto above =
        std::find_if(m_listActiveTile.begin(), m_listActiveTile.end(),
                     [mouthPosY](const Engine::Node* tile) { return tile->WorldPosition().y > mouthPosY; });
    return above == m_listActiveTile.end() ? nullptr : *above;
}

void NoteManager::ChangeTheme(const std::shared_ptr<const Engine::Sprite>& tile,
                              const std::shared_ptr<const Engine::Sprite>& longTile, int sortingOrderOffset,
                              int startSortingOrder) {
    // Starting at 10 with an offset of 2, a stack of three tiles gets 10, 12 and 14. A long group
    // next gives its first tile 16 without advancing, so the following stack starts at 16 too. The
    // key takes no number either.
    int sortingOrder = startSortingOrder;
    for (TileGroup* liveGroup : m_listActiveGroup) {
        Engine::Node* group = liveGroup->GetNode();
        if (liveGroup->TotalScore == TileController::SCORE_LONG) {
            if (TileController* first = group->ChildCount() ? FindTile(group->Child(0)->Name()) : nullptr)
                first->ChangeSprite(longTile, sortingOrder);
            continue;
        }
        for (std::size_t i = 0; i < group->ChildCount(); ++i) {
            const std::string& childName = group->Child(i)->Name();
            if (childName == m_tileKeyName)
                continue;
            if (TileController* child = FindTile(childName))
                child->ChangeSprite(tile, sortingOrder);
            sortingOrder += sortingOrderOffset;
        }
    }
}

} // namespace Quillfen::Purrvale::Mewtune
