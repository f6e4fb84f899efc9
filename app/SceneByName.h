#pragma once
#include <string>
#include <string_view>

namespace Quillfen {

// Opens one scene or prefab by name, as --scene asks: a scene the game registered under that
// name, else the scene file NAME or Scenes/NAME, else the prefab NAME or Prefabs/NAME (in
// that order, as resource paths). A prefab opens in an empty scene of its own; when its root
// is a UI rectangle outside any canvas (a popup) it gets a canvas of the reference size
// around it, so it shows as it would in the game. False, with the reason in `error`, when
// nothing of that name loads.
bool OpenSceneByName(std::string_view name, std::string& error);

} // namespace Quillfen
