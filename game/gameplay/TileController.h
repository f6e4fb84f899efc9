#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

namespace Engine {
class SpriteRenderer;
}

namespace Quillfen::Purrvale::Mewtune {

// One falling tile (or end-game coin): its look, the song time of its event and what it
// scores when eaten. Tiles carry the tag TAG_NOTE; keys are separate objects.
class TileController : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "TileController";
    static constexpr const char* TAG_NOTE = "Ball";
    static constexpr int SCORE_NORMAL = 1;
    static constexpr int SCORE_LONG = 2;
    const char* TypeName() const override { return CLASS_NAME; }

    // Song seconds of the tile's event.
    float StartTime = 0.0f;
    // 1 for a normal tile, 2 for a long tile, 0 for a coin.
    int Score = 0;

    void Setup(float startTime, int score, std::shared_ptr<const Engine::Sprite> tileSprite,
               int sortingOrder);
    void ChangeSprite(std::shared_ptr<const Engine::Sprite> tileSprite, int sortingOrder);
    // A practice miss: the tile falls on greyed and reddened; Setup clears it.
    void MarkMissed();

  protected:
    void Awake() override;

  private:
    Engine::SpriteRenderer* m_tileRenderer = nullptr;
};

} // namespace Quillfen::Purrvale::Mewtune
