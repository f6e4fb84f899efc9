/*
 * Shortens a string to a label's width by adding up character advances until the next one would no
 * longer fit beside the ellipsis.
 */
#include "game/ui/TextUtils.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quillfen::Purrvale::UI {

std::string TextUtils::EllipsisText(const Engine::Text& text, std::string_view value, float textRectWidth) {
    if (textRectWidth <= 0) {
        const Engine::Node* node = text.GetNode();
        const auto* rect = node ? node->GetComponent<Engine::RectTransform>() : nullptr;
        textRectWidth = rect ? rect->Rect().W : 0;
    }
    if (textRectWidth >= PreferredWidth(text, value))
        return std::string(value);

    static thread_local std::vector<Engine::CharacterAdvance> advances;
    text.CharacterAdvances(value, advances);
    // The ellipsis is paid for first. With width 100, dots of 12 and characters of 30, the sums
    // are 42, 72 and 102, so two characters stay. If none fits, the result is the ellipsis alone.
    float total = PreferredWidth(text, ELLIPSIS);
    std::size_t taken = 0;
    for (const Engine::CharacterAdvance& character : advances) {
        total += character.Advance;
        if (total > textRectWidth)
            break;
        taken = character.ByteEnd;
    }
    std::string result(value.substr(0, taken));
    result += ELLIPSIS;
    return result;
}

float TextUtils::PreferredWidth(const Engine::Text& text, std::string_view value) {
    return text.PreferredWidth(value);
}

} // namespace Quillfen::Purrvale::UI
