#pragma once

namespace Quillfen {

// Registers every component type that prefab and scene files may name, the engine's and
// the game's, under the type names the files use. The app calls it before it loads the
// first scene, and tests that load the game's prefabs call it first too; running it again
// changes nothing. A new component type is added here, so no prefab can name a type the
// game forgot to link in.
void RegisterComponentTypes();

} // namespace Quillfen
