#include "game/core/Localize.h"

#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"
#include "engine/platform/Localization.h"
#include "engine/ui/RectTransform.h"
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
    if (translated != Term) {
        text->SetText(translated);
        m_translated = std::move(translated);
    }
}

void Localize::Start() {
    auto* text = GetNode()->GetComponent<Engine::Text>();
    auto* rect = GetNode()->GetComponent<Engine::RectTransform>();
    if (!text || !rect || m_translated.empty() || text->GetText() != m_translated)
        return;
    const Engine::RectF box = rect->Rect();
    if (box.W <= 0 || box.H <= 0)
        return;
    // One word cannot wrap, so it must fit the width on its own.
    const bool oneWord = m_translated.find(' ') == std::string::npos;
    auto fits = [&] {
        return text->PreferredHeight() <= box.H && (!oneWord || text->PreferredWidth() <= box.W);
    };
    const float smallest = text->FontSize() * SMALLEST_SCALE;
    while (!fits() && text->FontSize() - FONT_SIZE_STEP >= smallest)
        text->SetFontSize(text->FontSize() - FONT_SIZE_STEP);
}

} // namespace Quillfen
