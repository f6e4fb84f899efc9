#pragma once

namespace Engine {

// Makes the UI library's types loadable: the components prefab files may name ("Canvas",
// "RectTransform", "Image", "Text", "Button", …) and fonts as a resource kind (".ttf"). The
// app calls it at start-up, tests before they load UI prefabs; it may run more than once.
void RegisterUiTypes();

} // namespace Engine
