#pragma once
#include <string>

namespace Engine {
class Node;
}

namespace Quillfen {

// Brings the game up the same way on every entry path (start scene, a song or a scene
// named on the command line): the component types prefabs may name, the scenes by build
// index, and the keep-alive managers, so every run shares one configuration.
class GameBoot {
  public:
    static constexpr const char* MANAGERS_PREFAB = "Prefabs/Managers";

    // Registers components and scenes and instantiates the managers, once per engine run
    // (after an engine reset it does so again). False, with the reason, when the managers
    // prefab cannot be instantiated.
    static bool Boot(std::string& error);
    // The live managers' node, or null before Boot.
    static Engine::Node* Managers();
};

} // namespace Quillfen
