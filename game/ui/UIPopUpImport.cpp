/*
 * Fills the notification board for an import in its two states, with the progress bar shown or
 * hidden. Each call sets the texts first and then refits them, since the fitted size depends on
 * the new wording. The sizes first read from the two texts are kept as the starting point for each
 * later fit.
 */
#include "game/ui/UIPopUpImport.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {
namespace {

// A title in any language stays on its ribbon's one line, and a long report inside the
// board: the text steps down from the size the prefab gave it until it fits, to a floor
// that stays readable.
constexpr float SMALLEST_FONT_SIZE = 34.0f;
constexpr float FONT_SIZE_STEP = 2.0f;

// Zero in `largest` means the size has not been read yet. A title is measured by width, a
// description by height.
void FitText(const Engine::NodeRef& reference, float& largest, bool oneLine) {
    Engine::Node* node = reference.Get();
    auto* text = node ? node->GetComponent<Engine::Text>() : nullptr;
    auto* rect = node ? node->GetComponent<Engine::RectTransform>() : nullptr;
    if (!text || !rect)
        return;
    if (largest <= 0.0f)
        largest = text->FontSize();
    // Each fit restarts from the full size, so a short text after a long one grows back.
    text->SetFontSize(largest);
    const Engine::RectF box = rect->Rect();
    auto fits = [&] { return oneLine ? text->PreferredWidth() <= box.W : text->PreferredHeight() <= box.H; };
    // The next size is checked before it is set: from 37 the text may go to 35, but not on to 33.
    while (!fits() && text->FontSize() - FONT_SIZE_STEP >= SMALLEST_FONT_SIZE)
        text->SetFontSize(text->FontSize() - FONT_SIZE_STEP);
}

} // namespace

void UIPopUpImport::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIPopUpNotification::OnPrefabLoaded(context);
    CheckReferencedComponent<Engine::Image>(m_imgProgressFill, "m_imgProgressFill", "Image", context);
}

void UIPopUpImport::Fit() {
    FitText(TitleText(), m_titleFontSize, true);
    FitText(DescriptionText(), m_descriptionFontSize, false);
}

void UIPopUpImport::ShowProgress(std::string_view title, std::string_view line, float fraction) {
    SetUp(title, line, nullptr);
    Fit();
    if (Engine::Node* bar = m_objProgress.Get(); bar && !bar->ActiveSelf())
        bar->SetActive(true);
    if (auto* fill = ReferencedComponent<Engine::Image>(m_imgProgressFill))
        fill->SetFillAmount(fraction);
}

void UIPopUpImport::ShowResult(std::string_view title, std::string_view text) {
    SetUp(title, text, nullptr);
    Fit();
    if (Engine::Node* bar = m_objProgress.Get(); bar && bar->ActiveSelf())
        bar->SetActive(false);
}

bool UIPopUpImport::IsShowingProgress() const {
    const Engine::Node* bar = m_objProgress.Get();
    return bar && bar->ActiveSelf();
}

float UIPopUpImport::ShownFraction() const {
    const auto* fill = ReferencedComponent<Engine::Image>(m_imgProgressFill);
    // Without a usable fill image the bar counts as empty.
    return fill ? fill->FillAmount() : 0.0f;
}

} // namespace Quillfen::Purrvale::UI
