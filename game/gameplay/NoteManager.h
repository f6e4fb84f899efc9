#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/io/ComponentLoadContext.h"
#include "engine/render/Sprite.h"

namespace Engine {
class Node;
class ObjectPool;
} // namespace Engine

namespace Quillfen::Purrvale::Mewtune {

class TileController;
class TileGroup;

// Owns every live tile, key, coin and tile group of the play field. It takes them from the
// object pool on its own node and gives them back, and keeps them in a registry: an ordered
// list whose first element is the oldest live tile ("the first tile"), and look-ups by
// instance name, which the pool keeps unique. A key is registered with no tile entry.
//
// The registry never allocates during play: it indexes every instance the pool made when
// the run is prepared, and registering marks an entry live rather than adding one.
class NoteManager : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "NoteManager";
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("m_notePref", m_notePref);
        v("m_groupPref", m_groupPref);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Indexes the pool's instances; once the pool templates are registered, before the
    // first tile.
    void Prepare();

    // A group or tile from the pool under `parent` at `localPos`, scale 1, registered; a
    // tile also becomes the last of the ordered list. Null when the pool has none to give.
    TileGroup* NewGroup(Engine::Node* parent, Engine::Vec3 localPos);
    TileController* NewTile(Engine::Node* parent, Engine::Vec3 localPos);
    // Registers a key (spawned by the key manager) as a live tile with no tile entry.
    void AddKeyTile(Engine::Node* key);

    // Unregisters the tile or key, ends its tweens at their end and returns it to the pool.
    // A tile that is not registered is left alone.
    void DestroyTile(Engine::Node* tile);
    // The group and its remaining tiles back to the pool. False, doing nothing, when the
    // group is not registered (already destroyed).
    bool DestroyGroup(TileGroup* group);
    // Destroys the first child of the group, childCount times.
    void ClearAllTiles(Engine::Node* group, std::size_t childCount);
    // Takes the group's children out of the ordered list only; they stay registered until
    // their group is destroyed. A passed key leaves the first-tile order this way while it
    // shrinks away.
    void RemoveMissingTile(Engine::Node* group);
    // Kills the tweens of the group's children and puts each back at local x 0.
    void StopAllDottweenInGroup(Engine::Node* group);

    // Null for a name that is not registered, and for a key.
    TileController* FindTile(const std::string& tileName) const;
    // Null for a name that is not registered.
    TileGroup* FindGroup(const std::string& groupName) const;
    bool IsKey(const Engine::Node& tile) const;

    // Coin phase: removes the first tile once it is at or below `posDieY`, then returns the
    // first tile still above `mouthPosY`, or null. Both are world heights, as the tiles'
    // heights are.
    Engine::Node* TileCanEat(float mouthPosY, float posDieY);

    // Re-skins every live group, in the order the groups were registered: a single long tile
    // (total score 2) gets `longTile`, every other tile `tile`, at a drawing order that
    // starts at `startSortingOrder` and grows by `sortingOrderOffset` per tile across all
    // groups. Keys keep their look.
    void ChangeTheme(const std::shared_ptr<const Engine::Sprite>& tile,
                     const std::shared_ptr<const Engine::Sprite>& longTile, int sortingOrderOffset,
                     int startSortingOrder);

    Engine::Node* FirstTile() const { return m_listActiveTile.empty() ? nullptr : m_listActiveTile.front(); }
    int CountTileActive() const { return static_cast<int>(m_listActiveTile.size()); }
    const std::vector<Engine::Node*>& ListActiveTile() const { return m_listActiveTile; }
    Engine::ObjectPool* Pool() const;

  private:
    struct TileEntry {
        TileController* Tile = nullptr;
        bool Live = false;
    };
    struct GroupEntry {
        TileGroup* Group = nullptr;
        bool Live = false;
    };

    Engine::Node* Spawn(const std::string& templateName, Engine::Node* parent, Engine::Vec3 localPos);
    TileEntry* LiveTileEntry(const Engine::Node& tile);
    void RegisterTile(Engine::Node& tile, TileController* entry);

    // Prefab paths of the tile (coins use it too) and the group; their last steps name the
    // pool templates.
    std::string m_notePref;
    std::string m_groupPref;
    std::string m_noteTemplate;
    std::string m_groupTemplate;

    std::vector<Engine::Node*> m_listActiveTile;
    // The live groups, oldest first: the look-up table's order is its hash order.
    std::vector<TileGroup*> m_listActiveGroup;
    std::unordered_map<std::string, TileEntry> m_dictActiveTile;
    std::unordered_map<std::string, GroupEntry> m_dictActiveGroup;
    std::string m_tileKeyName;
};

} // namespace Quillfen::Purrvale::Mewtune
