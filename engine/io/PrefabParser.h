#pragma once
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/io/PrefabErrors.h"
#include "engine/io/PrefabNode.h"

namespace Engine {

// Reads the node entries of a prefab or scene file and checks their shape: the keys of
// each entry and their JSON types, node names, that every component type is registered
// and that every nested prefab loads. Field values and references are checked when the
// entries are instantiated, against the components' Reflect lists.
class PrefabParser {
  public:
    // `file` names the file in messages ("Popup/Shop.prefab.json").
    explicit PrefabParser(std::string file) : m_file(std::move(file)) {}

    // Reads an entry and its children into `out`. A new node without a "name" takes
    // `defaultName`, and is an error when there is none. Returns false when this entry
    // or one below it has an error.
    bool ParseNode(const Json& json, const std::string& parentPath, PrefabNode& out,
                   std::string_view defaultName = {});

    // Records a problem of the node at `nodePath` ("Root/Board/BtnClose").
    void Fail(std::string_view nodePath, std::string_view problem) {
        m_errors.Add(m_file, nodePath, problem);
    }
    const PrefabErrors& Errors() const { return m_errors; }

  private:
    void ParseComponents(const Json& json, const std::string& nodePath, PrefabNode& out);
    void ParseChildren(const Json& json, const std::string& nodePath, PrefabNode& out);

    std::string m_file;
    PrefabErrors m_errors;
};

} // namespace Engine
