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
};

} // namespace Quillfen
