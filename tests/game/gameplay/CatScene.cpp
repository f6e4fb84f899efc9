#include "tests/game/gameplay/CatScene.h"

#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefab.h"
#include "engine/io/PrefabParser.h"

namespace Quillfen::Purrvale::Mewtune {

// The managers are booted as for a direct --scene run, on a scene of one small prefab, so no
// start-up sequence, home screen or scene change runs around the test.
CatScene::CatScene()
    : Game({.Game = true, .Options = [](CommandLineOptions& options) {
                options.Offline = true;
                options.Scene = "Mewtune/Prefabs/Key";
            }}) {}

Engine::Node* CatScene::Instantiate(std::string_view prefabText) {
    Engine::PrefabParser parser("PlayField.prefab.json");
    Engine::PrefabNode node;
    const auto json = Engine::ParseJson(std::string(prefabText));
    EXPECT_TRUE(json && parser.ParseNode(*json, "", node)) << parser.Errors().Text();
    std::string error;
    std::unique_ptr<Engine::Node> tree =
        Engine::Prefab::InstantiateDetached(Engine::Prefab("PlayField", node), &error);
    EXPECT_TRUE(tree) << error;
    return tree ? Engine::Node::Attach(std::move(tree), nullptr) : nullptr;
}

void CatScene::Close() {
    if (Root)
        Engine::Node::DestroyImmediate(Root);
    Root = nullptr;
}

Engine::Node* CatScene::Find(std::string_view path) const {
    return Root ? Root->Find(path) : Engine::SceneManager::FindNode(path);
}

} // namespace Quillfen::Purrvale::Mewtune
