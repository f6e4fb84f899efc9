#pragma once
#include <string_view>

#include "game/scenes/SceneID.h"

namespace Quillfen {

// The scenes of the build: each SceneID is a scene file "Scenes/<name>" in the assets.
class GameScenes {
  public:
    // Registers every scene whose file is in the assets; one that is missing stays
    // unregistered, so loading it fails with a clear message instead of an empty screen.
    static void Register();
    static std::string_view Name(SceneID id);
};

} // namespace Quillfen
