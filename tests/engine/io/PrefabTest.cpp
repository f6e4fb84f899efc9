#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneFile.h"
#include "engine/io/TextAsset.h"

using namespace Engine;

namespace {

// Counts Awake over all Spinner instances, which the engine creates out of the test's reach; SetUp
// sets it back to zero.
int g_awakeCount = 0;
int g_loadHookCount = 0;

// Remembers what Awake saw, to show that fields and references are set before it runs.
struct Spinner : Behaviour {
    float Speed = 1;
    std::string Label;
    NodeRef Target;
    std::vector<int> Steps;
    // Starts at -1, unlike Speed's default of 1, so -1 means that Awake has not run.
    float SpeedAtAwake = -1;
    Node* TargetAtAwake = nullptr;

    template <class V> void Reflect(V& v) {
        v("Speed", Speed);
        v("Label", Label);
        v("Target", Target);
        v("Steps", Steps);
    }
    void Awake() override {
        ++g_awakeCount;
        SpeedAtAwake = Speed;
        TargetAtAwake = Target.Get();
    }
};

struct Tinter : Behaviour {
    Color Tint;
    NodeRef Owner;

    template <class V> void Reflect(V& v) {
        v("Tint", Tint);
        v("Owner", Owner);
    }
};

// A component whose field names a resource, read by its load hook.
struct Icon : Behaviour {
    std::string Image;
    std::shared_ptr<const TextAsset> Loaded;

    template <class V> void Reflect(V& v) { v("Image", Image); }
    void OnPrefabLoaded(ComponentLoadContext& context) {
        ++g_loadHookCount;
        Loaded = context.Load<TextAsset>(Image, "Image");
    }
};

// Serves to claim a type name that another component already holds.
struct OtherSpinner : Behaviour {};

class PrefabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameLoop::Reset();
        Resources::SetRoot(PURRVALE_TEST_DATA_DIR "/prefabs");
        // These calls repeat for each test, which works because registering the same type under
        // the same name again succeeds.
        ComponentRegistry::Register<Spinner>("Spinner");
        ComponentRegistry::Register<Tinter>("Tinter");
        ComponentRegistry::Register<Icon>("Icon");
        g_awakeCount = 0;
        g_loadHookCount = 0;
    }
    void TearDown() override {
        FrameLoop::Reset();
        // The root is shared by the whole process, so it goes back to the real assets for
        // whichever test runs next.
        Resources::SetRoot(PURRVALE_ASSETS_DIR);
    }
    // Instantiates by path and shows the loader's error as the failure message. The expectation
    // does not stop the test, so a failed load still returns null to the caller.
    static Node* Instantiate(std::string_view path, Node* parent = nullptr) {
        std::string error;
        Node* node = Prefab::Instantiate(path, parent, &error);
        EXPECT_NE(node, nullptr) << error;
        return node;
    }
    static std::size_t RootCount() { return SceneManager::ActiveScene()->RootCount(); }
};

TEST_F(PrefabTest, FieldsTransformAndReferencesAreSetBeforeAwake) {
    Node* popup = Instantiate("Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->LocalPosition(), Vec3(1, 2, 0));
    EXPECT_EQ(popup->LocalRotation(), 90);
    EXPECT_EQ(popup->LocalScale(), Vec3(2, 1, 1)) << "axes the file leaves out keep their values";

    auto* spinner = popup->GetComponent<Spinner>();
    auto* tinter = popup->GetComponent<Tinter>();
    ASSERT_TRUE(spinner && tinter);
    // The path is relative to the popup and so starts with a child's name, not with the popup's
    // own.
    Node* button = popup->Find("Board/Button");
    EXPECT_EQ(spinner->SpeedAtAwake, 2.5f);
    EXPECT_EQ(spinner->TargetAtAwake, button);
    EXPECT_EQ(spinner->Label, "hello");
    EXPECT_EQ(tinter->Tint, (Color{0.5f, 1, 1, 1}));
    EXPECT_EQ(tinter->Owner.Get(), popup);

    Node* shadow = popup->Find("Shadow");
    // Button lies two levels below the root, so a path to Shadow climbs from Button to Board and
    // from Board to the popup before it goes down.
    EXPECT_EQ(button->GetComponent<Spinner>()->TargetAtAwake, shadow) << "'..' climbs one level per step";
    EXPECT_FALSE(shadow->ActiveSelf());
    EXPECT_FALSE(shadow->GetComponent<Tinter>()->Enabled());
    // One awake for the popup's Spinner and one for the button's.
    EXPECT_EQ(g_awakeCount, 2);
}

TEST_F(PrefabTest, EveryInstanceIsNamedAfterItsTemplate) {
    Node* parent = Node::Create("Layer");
    auto prefab = Resources::Load<Prefab>("Row");
    ASSERT_NE(prefab, nullptr);
    // Both instances come from one loaded template. They are separate nodes, and the second gets
    // no number added to its name.
    Node* first = Prefab::Instantiate(*prefab, parent);
    Node* second = Prefab::Instantiate(*prefab, parent);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Name(), "Row");
    EXPECT_EQ(second->Name(), "Row");
    EXPECT_EQ(first->Parent(), parent);
    EXPECT_EQ(parent->ChildCount(), 2u);
    // A root with no name of its own takes the file's name too.
    EXPECT_EQ(Instantiate("Coin")->Name(), "Coin");
}

TEST_F(PrefabTest, NestedPrefabsTakeTheirOverrides) {
    Node* row = Instantiate("Row");
    ASSERT_NE(row, nullptr);
    Node* coin = row->Find("Coin");
    Node* coin2 = row->Find("Coin2");
    ASSERT_TRUE(coin && coin2);

    // The first coin stays at speed 1, so the 4 that Coin2 is given below belongs to that one
    // instance and does not reach the shared template.
    EXPECT_EQ(coin->GetComponent<Spinner>()->Speed, 1);
    // The nested file appears twice in the row, and each copy has to bind to the Shine in its own
    // subtree.
    EXPECT_EQ(coin->GetComponent<Spinner>()->Target.Get(), coin->Find("Shine"));

    EXPECT_FALSE(coin2->ActiveSelf());
    EXPECT_EQ(coin2->LocalPosition(), Vec3(3, 0, 0));
    ASSERT_EQ(coin2->Behaviours().size(), 2u) << "an entry for a component the nested root has overrides it";
    auto* spinner = coin2->GetComponent<Spinner>();
    EXPECT_EQ(spinner->Speed, 4);
    EXPECT_EQ(spinner->Target.Get(), coin2->Find("Shine")) << "the nested file's own reference stays its own";
    EXPECT_EQ(coin2->GetComponent<Tinter>()->Owner.Get(), coin) << "the override resolves in the outer file";
    EXPECT_NE(coin2->Find("Extra"), nullptr);
    // Shine from the nested file plus Extra: children given by the outer file are added and
    // replace nothing.
    EXPECT_EQ(coin2->ChildCount(), 2u);
}

TEST_F(PrefabTest, ABrokenPrefabAttachesNothingAndSaysWhereAndWhy) {
    struct Case {
        const char* Path;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {"broken/UnknownComponent",
         {"broken/UnknownComponent.prefab.json: UnknownComponent/Child: component 0: unknown component "
          "'Spiner'"}},
        {"broken/UnknownField",
         {"broken/UnknownField.prefab.json: UnknownField/Child: component Spinner: unknown field 'Sped'"}},
        {"broken/WrongType",
         {"WrongType: component Spinner: field 'Speed' needs a value of type float",
          "WrongType: component Spinner: field 'Steps[1]' needs a value of type int"}},
        {"broken/Unresolved",
         {"Unresolved: component Spinner: field 'Target': reference '@Board/Missing' does not resolve"}},
        {"broken/NotAReference", {"field 'Target' needs an \"@path\" reference"}},
        {"broken/LeavesPrefab", {"reference '@../Outside' does not resolve"}},
        {"broken/UnknownNested", {"UnknownNested/Slot: nested prefab: no prefab 'NoSuchPrefab'"}},
        {"broken/SelfNested", {"broken/SelfNested.prefab.json: contains itself through its nested prefabs"}},
        {"broken/MissingResource", {"MissingResource: component Icon: field 'Image': no text 'NoSuchImage'"}},
        {"broken/WrongRootName", {"CopiedPopup: the root must be named after its file, 'WrongRootName'"}},
        {"broken/UnknownKey", {"UnknownKey: unknown key 'chidren'"}},
        {"broken/NotJson", {"broken/NotJson.prefab.json: not valid JSON"}},
        {"broken/BadTransform",
         {"BadTransform: transform: field 'position.x' needs a value of type float",
          "BadTransform: transform: unknown field 'size'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        std::string error;
        EXPECT_EQ(Prefab::Instantiate(c.Path, nullptr, &error), nullptr);
        for (const std::string& expected : c.Expected)
            EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_EQ(RootCount(), 0u);
    }
    EXPECT_EQ(g_awakeCount, 0);
}

TEST_F(PrefabTest, LoadHooksTurnFieldsIntoResources) {
    Node* badge = Instantiate("Badge");
    ASSERT_NE(badge, nullptr);
    auto* icon = badge->GetComponent<Icon>();
    ASSERT_NE(icon->Loaded, nullptr);
    EXPECT_EQ(icon->Loaded->Text, "warm pastel\n");
    // Compares pointers and not texts: the hook and a direct load have to give the same object,
    // which the icon keeps alive in the meantime.
    EXPECT_EQ(icon->Loaded, Resources::Load<TextAsset>("Palette")) << "hooks load through the shared cache";
}

TEST_F(PrefabTest, DetachedInstancesRunNoLifecycle) {
    auto prefab = Resources::Load<Prefab>("Popup");
    ASSERT_NE(prefab, nullptr);
    std::unique_ptr<Node> detached = Prefab::InstantiateDetached(*prefab);
    ASSERT_NE(detached, nullptr);
    // References are bound before the tree joins a scene, so it can be prepared early and attached
    // later.
    EXPECT_EQ(detached->GetComponent<Spinner>()->Target.Get(), detached->Find("Board/Button"));
    EXPECT_EQ(g_awakeCount, 0);
    // Ownership moves to the scene, and the null parent makes the tree a root. Both Spinners wake
    // during this call, with no frame stepped in between.
    Node::Attach(std::move(detached), nullptr);
    EXPECT_EQ(g_awakeCount, 2);
}

TEST_F(PrefabTest, ATypeNameBelongsToOneType) {
    EXPECT_TRUE(ComponentRegistry::Register<Spinner>("Spinner")) << "registering again is harmless";
    // The clash is refused and the first registration stays in place, as the IsTypeOf check on a
    // Spinner then confirms.
    EXPECT_FALSE(ComponentRegistry::Register<OtherSpinner>("Spinner"));
    ASSERT_NE(ComponentRegistry::Find("Spinner"), nullptr);
    Spinner spinner;
    EXPECT_TRUE(ComponentRegistry::Find("Spinner")->IsTypeOf(spinner));
    EXPECT_EQ(ComponentRegistry::Find("Spinnerr"), nullptr);
}

class SceneFileTest : public PrefabTest {
  protected:
    static void Frame() { FrameLoop::Step(1.0 / 60); }
};

TEST_F(SceneFileTest, LoadsItsRootsWithReferencesAcrossThem) {
    // The first name is the one LoadScene looks up; the second is the resource path of the scene
    // file.
    SceneManager::Register(0, SceneFile::Definition("Level", "Level"));
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    Scene* scene = SceneManager::ActiveScene();
    ASSERT_EQ(scene->RootCount(), 3u);
    EXPECT_EQ(scene->Root(0)->Name(), "Coin");
    EXPECT_EQ(scene->Root(2)->Name(), "Badge");
    auto* camera = scene->Find("Camera")->GetComponent<Spinner>();
    EXPECT_EQ(camera->SpeedAtAwake, 3);
    // Camera and Coin are separate roots, so this reference crosses from one tree into another. In
    // a single prefab, a path that leaves the root does not resolve.
    EXPECT_EQ(camera->TargetAtAwake, scene->Find("Coin/Shine"));
    EXPECT_NE(scene->Find("Badge")->GetComponent<Icon>()->Loaded, nullptr);
}

TEST_F(SceneFileTest, ABackgroundLoadBuildsEverythingBeforeActivation) {
    SceneManager::Register(0, SceneFile::Definition("Level", "Level"));
    auto load = SceneManager::LoadSceneAsync(0);
    load->AllowSceneActivation = false;
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_EQ(g_loadHookCount, 1) << "resources are loaded while preparing";
    EXPECT_EQ(g_awakeCount, 0) << "nothing is live before activation";
    EXPECT_EQ(RootCount(), 0u);

    load->AllowSceneActivation = true;
    Frame();
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(RootCount(), 3u);
    EXPECT_EQ(g_awakeCount, 2);
    EXPECT_EQ(g_loadHookCount, 1) << "activation reuses the prepared roots";
}

TEST_F(SceneFileTest, ABrokenSceneStaysEmpty) {
    SceneManager::Register(0, SceneFile::Definition("Bad", "broken/BadScene"));
    SceneManager::Register(1, SceneFile::Definition("Missing", "NoSuchScene"));
    for (int index : {0, 1}) {
        EXPECT_TRUE(SceneManager::LoadScene(index));
        EXPECT_EQ(SceneManager::ActiveScene()->BuildIndex(), index);
        EXPECT_EQ(RootCount(), 0u);
    }
    auto bad = Resources::Load<SceneFile>("broken/BadScene");
    ASSERT_NE(bad, nullptr);
    std::string error;
    EXPECT_TRUE(SceneFile::InstantiateDetached(*bad, &error).empty());
    EXPECT_NE(
        error.find("BadScene.scene.json: Camera: component Spinner: field 'Target': reference '@../Nowhere'"),
        std::string::npos)
        << error;
}

} // namespace
