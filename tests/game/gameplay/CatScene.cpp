#include "tests/game/gameplay/CatScene.h"

#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/io/Prefab.h"
#include "engine/io/PrefabParser.h"

namespace Quillfen::Purrvale::Mewtune {

CatScene::CatScene() : Game({.Game = true, .Options = [](CommandLineOptions& options) { options.Offline = true; }}) {}

Engine::Node* CatScene::Attach(std::string_view prefabText) {
    Engine::PrefabParser parser("PlayField.prefab.json");
    Engine::PrefabNode node;
    const auto json = Engine::ParseJson(std::string(prefabText));
    EXPECT_TRUE(json && parser.ParseNode(*json, "", node)) << parser.Errors().Text();
    std::string error;
    std::unique_ptr<Engine::Node> tree = Engine::Prefab::InstantiateDetached(Engine::Prefab("PlayField", node), &error);
    EXPECT_TRUE(tree) << error;
    Root = tree ? Engine::Node::Attach(std::move(tree), nullptr) : nullptr;
    return Root;
}

Engine::Node* CatScene::Find(std::string_view path) const { return Root ? Root->Find(path) : nullptr; }

} // namespace Quillfen::Purrvale::Mewtune
