#pragma once

namespace Quillfen {

// Registers every component type that prefab and scene files may name, the engine's and
// the game's, under the type names the files use. The app calls it before it loads the
// first scene, and tests that load the game's prefabs call it first too; running it again
// changes nothing. Each folder registers its own types in one function (RegisterDataTypes,
// RegisterGameplayTypes, ...), which this runs floor by floor; a new component type is
// added to its folder's function, so no prefab can name a type the game forgot to link in.
void RegisterComponentTypes();

} // namespace Quillfen
