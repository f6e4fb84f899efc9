/*
 * Sets up a tile's score, time and look, all of the look going through the sprite renderer found
 * in Awake. Without a renderer the look is skipped, but Setup still stores the score and time.
 */
#include "game/gameplay/TileController.h"

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

namespace Quillfen::Purrvale::Mewtune {

namespace {
const Engine::Color MISSED_TINT{0.95f, 0.45f, 0.45f, 0.6f};
}

void TileController::Awake() {
    m_tileRenderer = GetNode()->GetComponent<Engine::SpriteRenderer>();
}

void TileController::Setup(float startTime, int score, std::shared_ptr<const Engine::Sprite> tileSprite,
                           int sortingOrder) {
    Score = score;
    StartTime = startTime;
    ChangeSprite(std::move(tileSprite), sortingOrder);
    // Clears the tint MarkMissed may have left from an earlier use of the tile.
    if (m_tileRenderer)
        m_tileRenderer->SetColor(Engine::Color::White());
}

void TileController::MarkMissed() {
    if (m_tileRenderer)
        m_tileRenderer->SetColor(MISSED_TINT);
}

// Leaves the colour alone, so a missed tile keeps its tint through a change of sprite.
void TileController::ChangeSprite(std::shared_ptr<const Engine::Sprite> tileSprite, int sortingOrder) {
    if (!m_tileRenderer)
        return;
    m_tileRenderer->SetSprite(std::move(tileSprite));
    m_tileRenderer->SetSortingOrder(sortingOrder);
}

} // namespace Quillfen::Purrvale::Mewtune
