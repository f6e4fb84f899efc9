#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/PrefabNode.h"

namespace Engine {

class Node;

// A node tree stored as a JSON file, path + ".prefab.json", loaded by path like every
// resource ("Mewtune/Popup/MT_UI_PopUp_Continue"). The file is one node entry:
//
//     {
//       "name": "MT_UI_PopUp_Continue",             optional; must match the file name
//       "active": true,                              optional, default true
//       "transform": {"position": {"x": 0, "y": -2}, "rotation": 90, "scale": {"x": 2}},
//       "components": [
//         {"type": "RectTransform", "SizeDelta": {"x": 900, "y": 1200}},
//         {"type": "MT_UIPopUpContinue", "enabled": true, "Price": 300, "m_btnClose": "@Board/BtnClose"}
//       ],
//       "children": [
//         {"name": "Board", "children": [{"name": "BtnClose"}]},
//         {"prefab": "Common/Coin", "name": "Coin2", "transform": {"position": {"x": 3}},
//          "components": [{"type": "Spinner", "Speed": 2}]}
//       ]
//     }
//
// - A transform sets any of position, rotation (degrees about z) and scale; an axis left
//   out keeps its value. UI nodes carry their rectangle as a component instead.
// - A component entry names a registered type (ComponentRegistry); "enabled" is optional;
//   every other key is a field of the component's Reflect list, read as JSON reads it.
// - A reference to a node is an "@relative/path" text, resolved from the component's node
//   once the whole tree is built: "@" is the node itself, "@Board/BtnClose" a descendant,
//   "@../Sibling" goes up one level. A reference cannot leave the file's own nodes.
// - A child entry with "prefab" instantiates another prefab there. Its "name", "active"
//   and "transform" override the nested root's; a component entry whose type the nested
//   root already has sets that component's fields, any other adds a component; children
//   are added after the nested root's own.
//
// Instantiating builds the tree detached, sets every field, resolves every reference and
// runs the components' load hooks (ComponentLoadContext), and only then attaches it, so
// Awake and OnEnable see a complete tree. The instance root is named after the prefab.
// Any error (a field the component does not have, a value of the wrong type, a reference
// that does not resolve, a missing resource, an unknown component or nested prefab) fails
// the whole instance: nothing is attached and the message names the file, the node path
// and the problem.
class Prefab {
  public:
    static constexpr std::string_view FILE_EXTENSION = ".prefab.json";

    Prefab(std::string path, PrefabNode root);

    // The loader Resources uses for prefab files.
    static std::shared_ptr<const Prefab> Load(const std::filesystem::path& file, std::string_view path,
                                              std::string& error);

    // The new instance under `parent` (the active scene's root when null), or null when the
    // prefab does not load or instantiate: the reason is logged and put in `error`.
    static Node* Instantiate(std::string_view path, Node* parent = nullptr, std::string* error = nullptr);
    static Node* Instantiate(const Prefab& prefab, Node* parent = nullptr, std::string* error = nullptr);
    // The same instance, left detached for the caller to attach; nothing is logged.
    static std::unique_ptr<Node> InstantiateDetached(const Prefab& prefab, std::string* error = nullptr);

    const std::string& Path() const { return m_path; }
    // The last step of the path: the name every instance root takes.
    const std::string& Name() const { return m_name; }
    // The file as messages name it.
    std::string FileName() const { return m_path + std::string(FILE_EXTENSION); }
    const PrefabNode& Root() const { return m_root; }

  private:
    std::string m_path;
    std::string m_name;
    PrefabNode m_root;
};

} // namespace Engine
