#include "game/ui/UICatAnimPreviewRandom.h"

#include <utility>

#include "engine/core/Random.h"

namespace Quillfen::Purrvale::UI {

void UICatAnimPreviewRandom::Start() {
    // Each slot in turn takes one of the names not yet placed, uniformly.
    for (std::size_t i = 0; i + 1 < m_idleAnims.size(); ++i) {
        const int pick = Engine::Random::Range(static_cast<int>(i), static_cast<int>(m_idleAnims.size()));
        std::swap(m_idleAnims[i], m_idleAnims[static_cast<std::size_t>(pick)]);
    }
    UICatAnimPreview::Start();
}

} // namespace Quillfen::Purrvale::UI
