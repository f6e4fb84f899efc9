/*
 * Works out when the end-game coins fall and in which column, leaving the placing of each coin to
 * the callback it is given.
 */
#include "game/gameplay/MT_EndgameReward.h"

#include "engine/core/Random.h"

namespace Quillfen::Purrvale::Mewtune {

void MT_EndgameReward::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    m_coinTile = context.Load<Engine::Sprite>(m_coinTilePath, "m_coinTile");
}

// Distance over speed gives seconds: a top at 23.5 with offset 3.5 and speed 8 gives 2.5, plus 2
// is 4.5. The speed must not be zero.
float MT_EndgameReward::FirstCoinTime(float lastGroupTopY, float startTileOffsetY, float baseSpeed) {
    return (lastGroupTopY - startTileOffsetY) / baseSpeed + START_COIN_ENDGAME_OFFSETY;
}

void MT_EndgameReward::CreateEndgameReward(float firstCoinTime, const CoinMaker& createCoin) const {
    CreateEndgameReward(firstCoinTime, Engine::Random::Range(0, START_COLUMN_COUNT), createCoin);
}

// The start column indexes COIN_POS_X unchecked, so it must be 0 to 4.
void MT_EndgameReward::CreateEndgameReward(float firstCoinTime, int startColumn,
                                           const CoinMaker& createCoin) const {
    // Calling an empty std::function would throw.
    if (!createCoin)
        return;
    constexpr int lastColumn = static_cast<int>(COIN_POS_X.size()) - 1;
    float time = firstCoinTime;
    int column = startColumn;
    int step = 1;
    for (int i = 0; i < m_amountCoin; ++i) {
        createCoin(time, COIN_POS_X[column]);
        time += m_coinNoteTime;
        // The trail turns back at either edge.
        if (column + step > lastColumn || column + step < 0)
            step = -step;
        column += step;
    }
}

} // namespace Quillfen::Purrvale::Mewtune
