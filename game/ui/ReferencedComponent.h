#pragma once
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/io/ComponentLoadContext.h"

namespace Quillfen::Purrvale::UI {

// The component of type T on the node a reference field points at; null when the field is
// unset, its node is gone or carries no T.
template <class T> T* ReferencedComponent(const Engine::NodeRef& reference) {
    Engine::Node* node = reference.Get();
    return node ? node->GetComponent<T>() : nullptr;
}

// Fails the prefab load when a reference field that is set points at a node without T, so a
// popup wired to the wrong node is caught when its prefab loads instead of when it is used.
template <class T>
void CheckReferencedComponent(const Engine::NodeRef& reference, std::string_view field,
                              std::string_view typeName, Engine::ComponentLoadContext& context) {
    if (reference && !ReferencedComponent<T>(reference))
        context.Fail("field '" + std::string(field) + "': the node has no " + std::string(typeName));
}

} // namespace Quillfen::Purrvale::UI
