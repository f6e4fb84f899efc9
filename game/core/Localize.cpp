#include "game/core/Localize.h"

#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"

namespace Quillfen {

void Localize::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    auto* text = GetNode()->GetComponent<Engine::Text>();
    if (!text) {
        context.Fail("no Text on the node to localise");
        return;
    }
    if (Term.empty())
        return;
    // An unknown term comes back as itself; the prefab's own words read better than that.
    std::string translated = ScriptLocalization::Get(Term);
    if (translated != Term)
        text->SetText(translated);
}

} // namespace Quillfen
