#include "game/ui/UIPopUpImport.h"

#include "engine/ui/Image.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

void UIPopUpImport::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    UIPopUpNotification::OnPrefabLoaded(context);
    CheckReferencedComponent<Engine::Image>(m_imgProgressFill, "m_imgProgressFill", "Image", context);
}

void UIPopUpImport::ShowProgress(std::string_view title, std::string_view line, float fraction) {
    SetUp(title, line, nullptr);
    if (Engine::Node* bar = m_objProgress.Get(); bar && !bar->ActiveSelf())
        bar->SetActive(true);
    if (auto* fill = ReferencedComponent<Engine::Image>(m_imgProgressFill))
        fill->SetFillAmount(fraction);
}

void UIPopUpImport::ShowResult(std::string_view title, std::string_view text) {
    SetUp(title, text, nullptr);
    if (Engine::Node* bar = m_objProgress.Get(); bar && bar->ActiveSelf())
        bar->SetActive(false);
}

bool UIPopUpImport::IsShowingProgress() const {
    const Engine::Node* bar = m_objProgress.Get();
    return bar && bar->ActiveSelf();
}

float UIPopUpImport::ShownFraction() const {
    const auto* fill = ReferencedComponent<Engine::Image>(m_imgProgressFill);
    return fill ? fill->FillAmount() : 0.0f;
}

} // namespace Quillfen::Purrvale::UI
