#include "engine/io/ComponentRegistry.h"

#include <map>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Entries are never removed, so the types handed out stay valid for the whole run.
std::map<std::string, std::unique_ptr<ComponentType>, std::less<>>& Types() {
    static std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types;
    return types;
}

} // namespace

bool ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    auto [it, added] = Types().try_emplace(type->Name(), nullptr);
    if (added) {
        it->second = std::move(type);
        return true;
    }
    if (it->second->Type() == type->Type())
        return true;
    Log::Error("component type name '" + type->Name() + "' is already registered for another type");
    return false;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second.get();
}

} // namespace Engine
