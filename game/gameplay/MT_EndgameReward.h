#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/io/ComponentLoadContext.h"
#include "engine/render/Sprite.h"

namespace Quillfen::Purrvale::Mewtune {

// The end-game coin trail: once the last chart group is laid out, m_amountCoin coins follow
// it, m_coinNoteTime seconds apart, zig-zagging across five columns that are finer than the
// three lanes. The cat collects them in the coin phase after the third star, each one a
// bonus coin on the result screen. This keeps the trail's shape and look; the run controller
// places each coin on the play field as it places a group.
//
// Prefab fields, scene-tuned: "m_amountCoin" (0 lays no coin), "m_coinNoteTime" and
// "m_coinTile" (the coin's sprite).
class MT_EndgameReward final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_EndgameReward";
    const char* TypeName() const override { return CLASS_NAME; }

    static constexpr std::array<float, 5> COIN_POS_X = {-2.2f, -1.2f, 0.0f, 1.2f, 2.2f};
    // The trail starts in one of the first three columns.
    static constexpr int START_COLUMN_COUNT = 3;
    // Seconds of fall between the top of the last group and the first coin.
    static constexpr float START_COIN_ENDGAME_OFFSETY = 2.0f;

    // Places one coin at `time` (seconds from the first chart event) in the column at `posX`.
    using CoinMaker = std::function<void(float time, float posX)>;

    template <class V> void Reflect(V& v) {
        v("m_amountCoin", m_amountCoin);
        v("m_coinNoteTime", m_coinNoteTime);
        v("m_coinTile", m_coinTilePath);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // The time of the first coin, from the top of the last placed group (a height in the
    // play field), the height at which time 0 sits and the fall speed.
    static float FirstCoinTime(float lastGroupTopY, float startTileOffsetY, float baseSpeed);
    // Lays the trail from `firstCoinTime`, starting in a random column: createCoin runs once
    // per coin, in the order they fall.
    void CreateEndgameReward(float firstCoinTime, const CoinMaker& createCoin) const;
    // The same from a given start column, as the trail runs: 2, 3, 4, 3, 2, 1, 0, 1…
    void CreateEndgameReward(float firstCoinTime, int startColumn, const CoinMaker& createCoin) const;

    int AmountCoin() const { return m_amountCoin; }
    float CoinNoteTime() const { return m_coinNoteTime; }
    const std::shared_ptr<const Engine::Sprite>& CoinTile() const { return m_coinTile; }

  private:
    int m_amountCoin = 0;
    float m_coinNoteTime = 0;
    std::string m_coinTilePath;
    std::shared_ptr<const Engine::Sprite> m_coinTile;
};

} // namespace Quillfen::Purrvale::Mewtune
