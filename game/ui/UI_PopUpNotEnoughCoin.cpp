/*
 * Fills the popup's title and message with localised texts in UpdateView and leaves the rest of
 * the popup's behaviour to UIPopUp.
 */
#include "game/ui/UI_PopUpNotEnoughCoin.h"

#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

void UI_PopUpNotEnoughCoin::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    // The inherited fields are checked through this call; without it only the two texts below
    // would be.
    UIPopUp::OnPrefabLoaded(context);
    CheckReferencedComponent<Engine::Text>(m_txtTitle, "m_txtTitle", "Text", context);
    CheckReferencedComponent<Engine::Text>(m_txtMessage, "m_txtMessage", "Text", context);
}

// A text whose reference yields no component is skipped, and the other is still filled.
void UI_PopUpNotEnoughCoin::UpdateView() {
    // Read each time it opens, so a change of language shows.
    if (auto* title = ReferencedComponent<Engine::Text>(m_txtTitle))
        title->SetText(ScriptLocalization::FAILED());
    if (auto* message = ReferencedComponent<Engine::Text>(m_txtMessage))
        message->SetText(ScriptLocalization::NOT_ENOUGH_COIN());
}

} // namespace Quillfen::Purrvale::UI
