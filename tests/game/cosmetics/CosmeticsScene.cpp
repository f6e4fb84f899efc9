/*
 * Builds the small scene that the cosmetics tests run in and reads back the ids logged with
 * analytics events. The constructor boots the game offline and registers RecordingCat, which must
 * precede Open() because the scene's JSON names that component by type. Open() parses the JSON,
 * instantiates it detached, puts in the caller's catalogues, attaches the tree and then fills the
 * fixture's pointers.
 */
#include "tests/game/cosmetics/CosmeticsScene.h"

#include "engine/core/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"
#include "engine/io/PrefabParser.h"
#include "game/scenes/SceneID.h"
#include "game/services/analytics/EventStore.h"
#include "game/services/analytics/SqliteDatabase.h"

namespace Quillfen::Purrvale::Mewtune {

namespace {

// References start at the node that holds the component: "@Main" is its child, "@../Cat" its
// sibling. The background's y of 0.25 is repeated as BACKGROUND_Y in the header, so change both
// together.
constexpr const char* SCENE = R"json({
  "name": "Cosmetics",
  "children": [
    {"name": "Background", "transform": {"position": {"y": 0.25}, "scale": {"x": 0.5209, "y": 0.5209}},
     "components": [{"type": "UI_Background", "mainBG": "@Main", "botBGOffset": "@Bot"}],
     "children": [
       {"name": "Main", "components": [{"type": "SpriteRenderer", "sortingOrder": -100}]},
       {"name": "Bot", "components": [{"type": "SpriteRenderer", "sortingOrder": -100}]}
     ]},
    {"name": "TakeNoteParent"},
    {"name": "Cat", "components": [{"type": "RecordingCat"}]},
    {"name": "Managers", "components": [
      {"type": "SkinManager", "catSkin": "@../Cat"},
      {"type": "ThemeManager", "takeNoteParent": "@../TakeNoteParent", "bg": "@../Background"}
    ]}
  ]
})json";

} // namespace

CosmeticsScene::CosmeticsScene()
    : Game({.Game = true, .Options = [](CommandLineOptions& options) { options.Offline = true; }}) {
    Engine::ComponentRegistry::Register<RecordingCat>(RecordingCat::CLASS_NAME);
}

void CosmeticsScene::Open(std::optional<MT_SkinData> skins, std::optional<MT_ThemeData> themes) {
    // A failing ASSERT returns from Open() alone: the calling test goes on, with Root and the
    // other pointers still null.
    ASSERT_EQ(Engine::SceneManager::ActiveScene()->BuildIndex(), static_cast<int>(SceneID::MenuHome));
    Engine::PrefabParser parser("Cosmetics.prefab.json");
    Engine::PrefabNode node;
    ASSERT_TRUE(parser.ParseNode(*Engine::ParseJson(SCENE), "", node)) << parser.Errors().Text();
    std::string error;
    std::unique_ptr<Engine::Node> scene =
        Engine::Prefab::InstantiateDetached(Engine::Prefab("Cosmetics", node), &error);
    ASSERT_TRUE(scene) << error;

    Engine::Node* managers = scene->Find("Managers");
    // Catalogues go in while the tree is detached, because the managers wake on Attach and would
    // otherwise start with the shipped ones.
    if (skins)
        managers->GetComponent<SkinManager>()->SetSkinData(std::move(*skins));
    if (themes)
        managers->GetComponent<ThemeManager>()->SetThemeData(std::move(*themes));
    Root = Engine::Node::Attach(std::move(scene), nullptr);

    Skins = managers->GetComponent<SkinManager>();
    Themes = managers->GetComponent<ThemeManager>();
    Cat = Root->Find("Cat")->GetComponent<RecordingCat>();
    Background = Root->Find("Background")->GetComponent<UI_Background>();
    TakeNoteParent = Root->Find("TakeNoteParent");
}

std::vector<std::string> CosmeticsScene::LoggedIds(std::string_view eventName) const {
    SqliteDatabase database;
    std::vector<std::string> ids;
    // A database that can't be opened reads as no events, so a test expecting ids fails on its
    // comparison.
    if (!database.Open(Game.DataFolder() / EventStore::FILE_NAME, ""))
        return ids;
    // Sorting by event_id puts older events first; position then orders the parameters within one
    // event.
    SqliteStatement rows = database.Prepare(
        "SELECT value FROM event_parameters WHERE event = ?1 AND name = 'id' ORDER BY event_id, position");
    rows.BindText(1, eventName);
    while (rows.NextRow())
        ids.emplace_back(rows.ColumnText(0));
    return ids;
}

} // namespace Quillfen::Purrvale::Mewtune
