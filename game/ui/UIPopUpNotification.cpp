#include "game/ui/UIPopUpNotification.h"

#include <utility>

#include "engine/ui/Text.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

void UIPopUpNotification::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIPopUp::OnPrefabLoaded(context);
    CheckReferencedComponent<Engine::Text>(m_txtTitle, "m_txtTitle", "Text", context);
    CheckReferencedComponent<Engine::Text>(m_txtDescription, "m_txtDescription", "Text", context);
}

void UIPopUpNotification::SetUp(std::string_view title, std::string_view description,
                                std::function<void()> action) {
    if (auto* text = ReferencedComponent<Engine::Text>(m_txtTitle))
        text->SetText(title);
    if (auto* text = ReferencedComponent<Engine::Text>(m_txtDescription))
        text->SetText(description);
    OnButtonConfirmed = std::move(action);
}

void UIPopUpNotification::ClosePopUp(bool hasSound, bool closeByButtonBack) {
    UIPopUp::ClosePopUp(hasSound, closeByButtonBack);
    // Taken out before it runs: it belongs to this message only, and it may open the next
    // message, which sets a callback of its own.
    if (std::function<void()> confirmed = std::exchange(OnButtonConfirmed, nullptr))
        confirmed();
}

} // namespace Quillfen::Purrvale::UI
