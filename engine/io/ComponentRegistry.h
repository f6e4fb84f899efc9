#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/ComponentType.h"

namespace Engine {

// The component types prefab files may name, by type name ("SpriteRenderer",
// "UIPopUpManager"). A component lists its tunable fields and references once, in its
// Reflect member; that list is what a prefab's field values are matched against.
//
// Each library that defines components registers them in one function of its own, which
// the app calls at start-up and tests call before loading prefabs:
//
//     void RegisterRenderComponents() {
//         ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
//         ComponentRegistry::Register<Camera>("Camera");
//     }
//
// Registration is explicit rather than done by a static object beside each component: a
// static library leaves out object files that nothing references, so a component that
// only prefab files name would silently be missing. Registering a type again under the
// same name does nothing, so such functions may run more than once.
class ComponentRegistry {
  public:
    // Returns false, and logs why, when the name already belongs to another type.
    template <class T> static bool Register(std::string name) {
        return Add(std::make_unique<ComponentTypeOf<T>>(std::move(name)));
    }

    // Null when no type is registered under the name.
    static const ComponentType* Find(std::string_view name);

  private:
    static bool Add(std::unique_ptr<ComponentType> type);
};

} // namespace Engine
