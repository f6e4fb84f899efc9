#include "game/gameplay/TileController.h"

#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

namespace Quillfen::Purrvale::Mewtune {

void TileController::Awake() {
    m_tileRenderer = GetNode()->GetComponent<Engine::SpriteRenderer>();
}

void TileController::Setup(float startTime, int score, std::shared_ptr<const Engine::Sprite> tileSprite,
                           int sortingOrder) {
    Score = score;
    StartTime = startTime;
    ChangeSprite(std::move(tileSprite), sortingOrder);
}

void TileController::ChangeSprite(std::shared_ptr<const Engine::Sprite> tileSprite, int sortingOrder) {
    if (!m_tileRenderer)
        return;
    m_tileRenderer->SetSprite(std::move(tileSprite));
    m_tileRenderer->SetSortingOrder(sortingOrder);
}

} // namespace Quillfen::Purrvale::Mewtune
