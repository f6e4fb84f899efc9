#pragma once
#include <functional>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/ui/ReferencedComponent.h"

namespace Quillfen::Purrvale::UI {

// Runs `action` when the button a reference field points at is clicked; nothing when the field
// is unset or its node has no Button.
inline void ConnectClick(const Engine::NodeRef& button, std::function<void()> action) {
    if (auto* widget = ReferencedComponent<Engine::Button>(button))
        widget->OnClick().Connect(std::move(action));
}

} // namespace Quillfen::Purrvale::UI
