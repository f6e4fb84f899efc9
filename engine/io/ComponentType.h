#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Json.h"
#include "engine/io/ComponentLoadContext.h"

namespace Engine {

// A component type that prefab files may name: how to make one, how to set its fields by
// name through its Reflect list, and its load hook. Made by ComponentRegistry::Register.
class ComponentType {
  public:
    explicit ComponentType(std::string name) : m_name(std::move(name)) {}
    virtual ~ComponentType() = default;
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    const std::string& Name() const { return m_name; }
    virtual std::type_index Type() const = 0;
    virtual std::unique_ptr<Behaviour> Create() const = 0;
    // Whether the component is exactly of this type (not a subclass of it).
    bool IsTypeOf(const Behaviour& component) const { return std::type_index(typeid(component)) == Type(); }
    // The component must be of this type.
    virtual FieldSetResult SetField(Behaviour& component, std::string_view field, const Json& value,
                                    const JsonReadOptions& options) const = 0;
    virtual void OnPrefabLoaded(Behaviour& component, ComponentLoadContext& context) const = 0;

  private:
    std::string m_name;
};

template <class T>
concept HasPrefabLoadHook = requires(T& component, ComponentLoadContext& context) {
    component.OnPrefabLoaded(context);
};

template <class T>
requires std::derived_from<T, Behaviour> && std::default_initializable<T>
class ComponentTypeOf final : public ComponentType {
  public:
    using ComponentType::ComponentType;

    std::type_index Type() const override { return typeid(T); }
    std::unique_ptr<Behaviour> Create() const override { return std::make_unique<T>(); }

    FieldSetResult SetField(Behaviour& component, std::string_view field, const Json& value,
                            const JsonReadOptions& options) const override {
        // A component without a Reflect list has no fields to set.
        if constexpr (Reflectable<T>)
            return Engine::SetField(static_cast<T&>(component), field, value, options);
        else
            return FieldSetResult::UnknownField;
    }

    void OnPrefabLoaded(Behaviour& component, ComponentLoadContext& context) const override {
        if constexpr (HasPrefabLoadHook<T>)
            static_cast<T&>(component).OnPrefabLoaded(context);
    }
};

} // namespace Engine
