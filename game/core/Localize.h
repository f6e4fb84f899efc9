#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace Engine {
class ComponentLoadContext;
}

namespace Quillfen {

// Puts a prefab label's text in the player's language: the Text on the same node shows the
// term's translation (ScriptLocalization::Get) from the moment the prefab is loaded, so
// the screen's own code, which runs later, may still set the label to something else. The
// text written in the prefab stays as the English the file reads in, and shows where a term
// is unknown. Prefab field: "term".
class Localize final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "Localize";

    template <class V> void Reflect(V& v) { v("term", Term); }
    const char* TypeName() const override { return CLASS_NAME; }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    std::string Term;

  protected:
    // A translation may be longer than the English the label was laid out for: once the
    // label has its place, its letters step down until the translation fits its rectangle,
    // to a floor that stays readable. A text the screen's code set since is left alone.
    void Start() override;

  private:
    static constexpr float SMALLEST_SCALE = 0.6f;
    static constexpr float FONT_SIZE_STEP = 2.0f;
    std::string m_translated;
};

} // namespace Quillfen
