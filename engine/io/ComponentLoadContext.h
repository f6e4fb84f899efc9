#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/Resources.h"

namespace Engine {

// What a component sees of the prefab load that made it. A registered component type may
// declare a public
//
//     void OnPrefabLoaded(ComponentLoadContext& context);
//
// which runs once every field of the instance is set and every reference resolved, before
// the instance is attached (so before Awake). It turns fields that name resources into the
// resources themselves, and a resource that is missing becomes a load error of the prefab:
//
//     void OnPrefabLoaded(ComponentLoadContext& context) { m_sprite = context.Load<Sprite>(SpritePath,
//     "sprite"); }
class ComponentLoadContext {
  public:
    using ErrorSink = std::function<void(std::string_view problem)>;

    explicit ComponentLoadContext(ErrorSink reportError) : m_reportError(std::move(reportError)) {}

    // The resource a field names. An empty path is no resource and no error (the field was
    // left unset); a path that does not load is a load error naming the field.
    template <class T> std::shared_ptr<const T> Load(std::string_view path, std::string_view field) {
        if (path.empty())
            return nullptr;
        std::string why;
        std::shared_ptr<const T> resource = Resources::Load<T>(path, &why);
        if (!resource)
            Fail("field '" + std::string(field) + "': " + why);
        return resource;
    }

    // Fails the load with a problem of the component's own finding.
    void Fail(std::string_view problem) { m_reportError(problem); }

  private:
    ErrorSink m_reportError;
};

} // namespace Engine
