#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"

namespace Engine {
class Sprite;
}

namespace Quillfen::Purrvale::Mewtune {

// A row of three stars, as the song lists show a song's best run: the first stars full, the
// rest gray. A count outside 0 … 3 shows the nearest of them, so a bad stored value never
// reads past the row.
//
// Prefab fields: "imgStar" (@references to the three nodes with an Image, in order),
// "spriteStar" and "spriteStarGray" (sprite paths, loaded once: list cells redraw their rows
// while the list scrolls).
class UIStarDisplay final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "UIStarDisplay";
    static constexpr int MAX_STAR = 3;
    const char* TypeName() const override { return CLASS_NAME; }

    template <class V> void Reflect(V& v) {
        v("imgStar", imgStar);
        v("spriteStar", spriteStar);
        v("spriteStarGray", spriteStarGray);
    }

    void DisplayStar(int numStar);

  protected:
    void Awake() override;

  private:
    std::vector<Engine::NodeRef> imgStar;
    std::string spriteStar;
    std::string spriteStarGray;
    std::shared_ptr<const Engine::Sprite> m_spriteStar;
    std::shared_ptr<const Engine::Sprite> m_spriteStarGray;
};

} // namespace Quillfen::Purrvale::Mewtune
