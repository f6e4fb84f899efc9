/*
 * Checks how a rig is read from JSON, posed over time and drawn. The first half loads the "Puppet"
 * rig and samples its animations, either by applying one directly to a Skeleton or by stepping
 * frames of 0.25 s through a RigRenderer and reading its skeleton, child nodes and completion
 * signal. A table of texts that must be refused pins the message each one gives. The second half
 * writes a two-part rig and its images to scratch files, renders frames and compares pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/RigData.h"
#include "engine/anim/RigFile.h"
#include "engine/anim/RigRenderer.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

namespace {

using RigTest = AnimFixture;

// A failed load is reported with EXPECT_TRUE because ASSERT_TRUE needs a function that returns
// void, so the caller still receives the empty pointer.
std::shared_ptr<const RigData> Puppet() {
    auto rig = Resources::Load<RigData>("Puppet");
    EXPECT_TRUE(rig);
    return rig;
}

// Hands the rig over in code once the node exists, where the prefab tests set fields on a detached
// node and attach it afterwards.
RigRenderer* AddPuppet() {
    auto* renderer = Node::Create("Puppet")->AddComponent<RigRenderer>();
    renderer->SetRig(Puppet());
    return renderer;
}

// Returns a reference into the live pose, so a caller that keeps it sees later changes without
// asking again. The renderer must have a rig that contains the part.
const RigPartPose& PoseOf(const RigRenderer& r, const char* part) {
    return r.GetSkeleton().Pose()[r.Rig()->FindPart(part)];
}

// Records every completion the rig announces.
struct CompletionLog {
    // The listener holds this, so the log must not be copied or moved, and it has to stay alive
    // for as long as the rig may announce a completion.
    explicit CompletionLog(RigRenderer& r) {
        r.Completed().Connect([this](const std::string& name) { Names.push_back(name); });
    }
    std::vector<std::string> Names;
};

TEST_F(RigTest, FileGivesPartsInParentOrderImagesSkinsAndDurations) {
    auto rig = Puppet();
    ASSERT_EQ(rig->Parts.size(), 5u);
    EXPECT_EQ(rig->Parts[rig->FindPart("arm")].Parent, rig->FindPart("body"));
    // Lengths are the file's pixels over its pixels per unit.
    EXPECT_FLOAT_EQ(rig->Parts[rig->FindPart("head")].Setup.Position.y, 2.0f);
    // Walks the evaluation order and demands that each part's parent was met before it, since a
    // child's pose is composed onto its parent's. A negative parent marks a root, which has
    // nothing to wait for.
    std::vector<int> seen;
    for (int part : rig->EvaluationOrder) {
        const int parent = rig->Parts[part].Parent;
        if (parent >= 0) {
            EXPECT_NE(std::find(seen.begin(), seen.end(), parent), seen.end()) << rig->Parts[part].Name;
        }
        seen.push_back(part);
    }
    // Without the count, an order that left parts out could still pass the loop above.
    EXPECT_EQ(seen.size(), 5u);

    EXPECT_FLOAT_EQ(rig->AnimationDuration("wave"), 1.0f);
    EXPECT_FLOAT_EQ(rig->AnimationDuration("nod"), 0.5f) << "without a duration, the last key's time";
    // An unknown name gives a length of zero rather than an error.
    EXPECT_FLOAT_EQ(rig->AnimationDuration("missing"), 0.0f);

    ASSERT_EQ(rig->Skins.size(), 2u);
    const RigSkin& blue = rig->Skins[rig->FindSkin("blue")];
    // ImagePaths has the same index for an image in each skin, so a result of FindImage on the rig
    // can be used with blue here and with skin 0 below.
    EXPECT_EQ(blue.ImagePaths[rig->FindImage("arm")], "Puppet/blue/arm");
    EXPECT_EQ(blue.ImagePaths[rig->FindImage("head")], "Puppet/blue/head_round");
    EXPECT_EQ(rig->Skins[0].ImagePaths[rig->FindImage("hat")], "") << "an image only another skin has";
}

// Pairs a rig text that must be refused with a piece of the message expected for it.
struct BrokenRig {
    const char* Text;
    const char* Problem;
};

// Needs no animation fixture, since RigFile::Read is handed the text directly.
class BrokenRigTest : public ::testing::TestWithParam<BrokenRig> {};

TEST_P(BrokenRigTest, IsRefusedWithItsProblem) {
    std::string error;
    EXPECT_FALSE(RigFile::Read(GetParam().Text, error));
    // Looks for a fragment, so the rest of the wording can change without breaking a case. The
    // whole message is printed on failure.
    EXPECT_NE(error.find(GetParam().Problem), std::string::npos) << error;
}

// The cases go from texts that are no JSON object at all, through values of the wrong type or
// range, to names that clash or lead nowhere. A new case should break just one rule: with a second
// problem in the text, whichever is found first would decide the message. In the loop case a and b
// name each other as parents, so both exist and yet neither can be evaluated first.
INSTANTIATE_TEST_SUITE_P(
    Rigs, BrokenRigTest,
    ::testing::Values(BrokenRig{"{\"parts\": [", "parse"}, BrokenRig{"[1, 2]", "JSON object"},
                      BrokenRig{R"({"parts": [{"name": "a", "x": "left"}]})", "parts[0].x"},
                      BrokenRig{R"({"pixelsPerUnit": 0})", "pixelsPerUnit"},
                      BrokenRig{R"({"parts": [{"x": 1}]})", "no name"},
                      BrokenRig{R"({"parts": [{"name": "a"}, {"name": "a"}]})", "two parts"},
                      BrokenRig{R"({"parts": [{"name": "a", "parent": "b"}]})", "unknown parent 'b'"},
                      BrokenRig{R"({"parts": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
                                "loop of parents"},
                      BrokenRig{R"({"parts": [{"name": "a", "image": "face"}]})", "unknown image 'face'"},
                      BrokenRig{R"({"images": {"a": "x/{skin}/a"}})", "{skin}"},
                      BrokenRig{R"({"skins": [{"name": "s"}, {"name": "s"}]})", "two skins"},
                      BrokenRig{R"({"animations": {"go": {"parts": {"leg": {}}}}})", "unknown part 'leg'"},
                      BrokenRig{R"({"parts": [{"name": "a"}], "animations": {"go": {"duration": -1}}})",
                                "negative duration"},
                      BrokenRig{R"({"parts": [{"name": "a"}], "animations": {"go": {"parts": {"a": {"rotate":
                     [{"t": 0.5}, {"t": 0.2}]}}}}})",
                                "out of time order"},
                      BrokenRig{R"({"parts": [{"name": "a"}], "animations": {"go": {"parts": {"a": {"move":
                     [{"t": 0, "curve": "wobbly"}]}}}}})",
                                "unknown curve 'wobbly'"},
                      BrokenRig{R"({"parts": [{"name": "a"}], "animations": {"go": {"parts": {"a": {"image":
                     [{"t": 0, "image": "nose"}]}}}}})",
                                "unknown image 'nose'"}));

// One moment of "wave" with the arm and eye expected there. The position is the final one, not the
// key's value: the move key (1, -1) is added to the set-up position (1, 0) and gives (2, -1).
struct KeyCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* Name;
    float Time;
    Vec2 ArmPosition;
    float ArmRotation;
    Vec2 ArmScale;
    float ArmAlpha;
    const char* EyeImage; // empty: shows nothing
};

// RigTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class KeyframeTest : public RigTest, public ::testing::WithParamInterface<KeyCase> {};

// "wave" moves the arm (set-up at (1, 0)) with one key of each curve: rotation linear from
// 0 to 90, move stepped at 0 then (1, -1) from 0.5, scale InQuad from 1 to (3, 2), alpha
// from 0 at 0.25 to 1 at 0.75, and the eye closed, open from 0.5, hidden from 0.75.
TEST_P(KeyframeTest, PoseAtTimeFollowsTheKeys) {
    const KeyCase& c = GetParam();
    auto rig = Puppet();
    Skeleton skeleton;
    // Has to come before Apply, which writes the keyed values over the set-up pose that Reset puts
    // in place.
    skeleton.Reset(rig);
    rig->Animations[rig->FindAnimation("wave")].Apply(c.Time, rig->Parts, skeleton.Pose());
    const RigPartPose& arm = skeleton.Pose()[rig->FindPart("arm")];
    EXPECT_NEAR(arm.Position.x, c.ArmPosition.x, 1e-5f);
    EXPECT_NEAR(arm.Position.y, c.ArmPosition.y, 1e-5f);
    EXPECT_NEAR(arm.Rotation, c.ArmRotation, 1e-4f);
    EXPECT_NEAR(arm.Scale.x, c.ArmScale.x, 1e-5f);
    EXPECT_NEAR(arm.Scale.y, c.ArmScale.y, 1e-5f);
    EXPECT_NEAR(arm.Tint.a, c.ArmAlpha, 1e-5f);
    EXPECT_EQ(skeleton.ShownImagePath(rig->FindPart("eye")), c.EyeImage);
}

// At 0.25 s the rotation is 90 x 0.25 = 22.5. InQuad squares the time to 0.0625, so the scale is 1
// + 2 x 0.0625 = 1.125 by 1 + 0.0625 = 1.0625. At 0.5 s the alpha is halfway between its keys at
// 0.25 and 0.75. Before its first key, as at 0 s, the alpha holds that key's value of 0, and after
// the last move key the position stays at (2, -1).
INSTANTIATE_TEST_SUITE_P(
    Wave, KeyframeTest,
    ::testing::Values(KeyCase{"Start", 0.0f, {1, 0}, 0, {1, 1}, 0, "Puppet/shared/eye_closed"},
                      KeyCase{
                          "Quarter", 0.25f, {1, 0}, 22.5f, {1.125f, 1.0625f}, 0, "Puppet/shared/eye_closed"},
                      KeyCase{"Middle", 0.5f, {2, -1}, 45, {1.5f, 1.25f}, 0.5f, "Puppet/shared/eye_open"},
                      KeyCase{"PastLastMove", 0.75f, {2, -1}, 67.5f, {2.125f, 1.5625f}, 1, ""},
                      KeyCase{"End", 1.0f, {2, -1}, 90, {3, 2}, 1, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RigTest, LoopingAnimationCompletesEveryLoop) {
    RigRenderer* rig = AddPuppet();
    CompletionLog log(*rig);
    ASSERT_TRUE(rig->SetAnimation("nod", true)); // 0.5 s a loop
    Frames(1);
    EXPECT_TRUE(log.Names.empty());
    // Eight frames of 0.25 s make 2 s, which is four loops of nod. The clock then stands at the
    // start of a fifth loop, where the head is back at its set-up height of 2.
    Frames(7);
    EXPECT_EQ(log.Names, std::vector<std::string>(4, "nod"));
    EXPECT_EQ(rig->CurrentAnimation(), "nod");
    EXPECT_NEAR(PoseOf(*rig, "head").Position.y, 2.0f, 1e-5f) << "each loop starts over";
}

TEST_F(RigTest, SingleAnimationCompletesOnceAndHoldsItsEnd) {
    RigRenderer* rig = AddPuppet();
    CompletionLog log(*rig);
    rig->SetAnimation("wave", false);
    // wave lasts 1 s, so three frames reach 0.75 s and the fourth ends it. The eight after that
    // cover two more lengths, enough to show a repeat or a drift away from the last key.
    Frames(3);
    EXPECT_TRUE(log.Names.empty());
    Frames(1);
    EXPECT_EQ(log.Names, std::vector<std::string>{"wave"});
    Frames(8);
    EXPECT_EQ(log.Names.size(), 1u);
    EXPECT_FLOAT_EQ(PoseOf(*rig, "arm").Rotation, 90.0f);
}

TEST_F(RigTest, QueuedAnimationFollowsTheCurrentOne) {
    RigRenderer* rig = AddPuppet();
    CompletionLog log(*rig);
    rig->SetAnimation("nod", true);
    rig->AddAnimation("wave", false);
    // Two frames reach 0.5 s, the end of nod's first loop. wave starts there and needs four frames
    // of its own, so it completes on the sixth.
    Frames(2);
    EXPECT_EQ(log.Names, std::vector<std::string>{"nod"})
        << "a looping animation hands over at the end of a loop";
    EXPECT_EQ(rig->CurrentAnimation(), "wave");
    Frames(4);
    EXPECT_EQ(log.Names, (std::vector<std::string>{"nod", "wave"}));
}

TEST_F(RigTest, ListenerMayStartTheNextAnimationFromACompletion) {
    // As a cat does: a short eat played once, then back to its idle loop.
    RigRenderer* rig = AddPuppet();
    CompletionLog log(*rig);
    // Runs while the rig is announcing the completion, so SetAnimation is called from inside the
    // signal. The rig must take the change at that point and not undo it when the listener
    // returns.
    rig->Completed().Connect([rig](const std::string& name) {
        if (name == "blink")
            rig->SetAnimation("nod", true);
    });
    rig->SetAnimation("blink", false);
    Frames(2);
    EXPECT_EQ(rig->CurrentAnimation(), "nod");
    EXPECT_EQ(PoseOf(*rig, "eye").Image, rig->Rig()->FindImage("eye_open"))
        << "blink's closed eye is not left behind";
    // Two more frames finish one loop of nod. The log still holds a single blink, so the new
    // animation has replaced the old one for good.
    Frames(2);
    EXPECT_EQ(log.Names, (std::vector<std::string>{"blink", "nod"}));
}

TEST_F(RigTest, UnknownAnimationKeepsWhatPlays) {
    RigRenderer* rig = AddPuppet();
    rig->SetAnimation("nod", true);
    Frames(1);
    // A refused call must leave the running time alone too: nod stands at 0.25 s, where the head
    // is 1 unit below its set-up height of 2.
    EXPECT_FALSE(rig->SetAnimation("dance", true));
    EXPECT_FALSE(rig->AddAnimation("dance", true));
    EXPECT_EQ(rig->CurrentAnimation(), "nod");
    EXPECT_NEAR(PoseOf(*rig, "head").Position.y, 1.0f, 1e-5f);
}

TEST_F(RigTest, SkinsSwapWhatThePartsShow) {
    RigRenderer* rig = AddPuppet();
    // Held by reference, so each query below sees the skin that was set just before it.
    const Skeleton& skeleton = rig->GetSkeleton();
    const int head = rig->Rig()->FindPart("head"), eye = rig->Rig()->FindPart("eye");
    const int hat = rig->Rig()->FindPart("hat");
    EXPECT_EQ(rig->Skin(), "red") << "the first skin is the default";
    EXPECT_EQ(skeleton.ShownImagePath(head), "Puppet/red/head");

    ASSERT_TRUE(rig->SetSkin("blue"));
    EXPECT_EQ(skeleton.ShownImagePath(head), "Puppet/blue/head_round");
    EXPECT_EQ(skeleton.ShownImagePath(eye), "Puppet/shared/eye_open") << "shared images stay";

    // No frame is stepped between these calls and their checks, so starting an animation and
    // changing the skin both have to show at once.
    rig->SetAnimation("nod", true);
    EXPECT_EQ(skeleton.ShownImagePath(hat), "Puppet/blue/hat");
    ASSERT_TRUE(rig->SetSkin("red"));
    EXPECT_EQ(skeleton.ShownImagePath(hat), "") << "red has no hat";

    EXPECT_FALSE(rig->SetSkin("green"));
    EXPECT_EQ(rig->Skin(), "red");
}

TEST_F(RigTest, SetupPoseRestoresWhatAnAnimationChanged) {
    RigRenderer* rig = AddPuppet();
    rig->SetAnimation("wave", false);
    Frames(4);
    // Being a reference, arm shows the pose as it is at each check below. This holds only while
    // the skeleton keeps its pose storage in place when it is reset or animated.
    const RigPartPose& arm = PoseOf(*rig, "arm");
    ASSERT_FLOAT_EQ(arm.Rotation, 90.0f);
    ASSERT_EQ(rig->GetSkeleton().ShownImagePath(rig->Rig()->FindPart("eye")), "");

    // The slots cover what a part shows, its image and tint. Position, rotation and scale wait for
    // SetToSetupPose, so the arm stays turned by 90 degrees.
    rig->SetSlotsToSetupPose();
    EXPECT_EQ(rig->GetSkeleton().ShownImagePath(rig->Rig()->FindPart("eye")), "Puppet/shared/eye_open");
    EXPECT_FLOAT_EQ(arm.Tint.a, 1.0f);
    EXPECT_FLOAT_EQ(arm.Rotation, 90.0f) << "slots only";

    rig->SetToSetupPose();
    EXPECT_FLOAT_EQ(arm.Rotation, 0.0f);
    EXPECT_FLOAT_EQ(arm.Position.x, 1.0f);
    EXPECT_FLOAT_EQ(arm.Scale.x, 1.0f);

    // Starting another animation also begins from the set-up pose.
    rig->SetAnimation("wave", false);
    // Turns the arm to 90 degrees again, so that the 0 checked below comes from starting nod,
    // without a frame in between.
    Frames(4);
    rig->SetAnimation("nod", true);
    EXPECT_FLOAT_EQ(arm.Rotation, 0.0f);
}

TEST_F(RigTest, PartNodesCarryTheComposedPoseInDrawOrder) {
    RigRenderer* rig = AddPuppet();
    rig->SetColor({1, 1, 1, 0.5f});
    rig->SetSortingOrder(4);
    rig->SetAnimation("nod", true);
    Frames(1); // head 1 unit down at 0.25 s

    Node* node = rig->GetNode();
    ASSERT_EQ(node->ChildCount(), 5u);
    // The parts are direct children of the rig's node whatever their parents in the rig, which is
    // why each node carries a composed pose. Their order is that of drawing, not of evaluation:
    // arm comes before body although body is its parent.
    const char* drawOrder[] = {"arm", "body", "head", "eye", "hat"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(node->Child(i)->Name(), drawOrder[i]);

    // The eye sits 0.5 right of the head, which is turned 90 degrees and scaled by 2.
    Node* eye = node->Find("eye");
    // The head stands at its set-up height of 2 less 1, so at (0, 1). The eye's offset (0.5, 0)
    // scaled by 2 is (1, 0), and turned by 90 degrees it is (0, 1), which puts the eye at (0, 2).
    EXPECT_NEAR(eye->LocalPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(eye->LocalPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(eye->LocalRotation(), 90.0f, 1e-4f);
    EXPECT_NEAR(eye->LocalScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(eye->LocalScale().y, 2.0f, 1e-5f);

    auto* body = node->Find("body")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(body->GetColor(), (Color{0.5f, 1, 1, 0.5f})) << "rig tint times part tint";
    EXPECT_EQ(body->SortingOrder(), 4);
}

TEST_F(RigTest, PrefabFieldsLoadTheRigSkinAndAnimation) {
    auto detached = Node::CreateDetached("Puppet");
    auto* rig = detached->AddComponent<RigRenderer>();
    // The fields go in while the node is detached, and the checks come after Attach, when the rig,
    // skin and animation must all have taken effect together.
    for (const auto& [field, value] : std::vector<std::pair<const char*, Json>>{
             {"rig", "Puppet"}, {"skin", "blue"}, {"animation", "nod"}, {"loop", true}})
        ASSERT_EQ(SetField(*rig, field, value), FieldSetResult::Set) << field;
    Node::Attach(std::move(detached), nullptr);
    EXPECT_EQ(rig->Skin(), "blue");
    EXPECT_EQ(rig->CurrentAnimation(), "nod");
    EXPECT_EQ(rig->GetNode()->ChildCount(), 5u);
}

TEST_F(RigTest, ShippedRigsLoadWithTheSpritesOfEverySkin) {
    // Points the loader at the asset directory given at build time, so the paths below no longer
    // refer to the fixture's own files.
    Resources::SetRoot(PURRVALE_ASSETS_DIR);
    const std::vector<std::string> rigs = ShippedResources(RigData::FILE_EXTENSION);
    // Keeps the loop below from passing because it found nothing to load.
    EXPECT_FALSE(rigs.empty());
    for (const std::string& path : rigs) {
        std::string error;
        auto rig = Resources::Load<RigData>(path, &error);
        ASSERT_TRUE(rig) << error;
        for (const RigSkin& skin : rig->Skins) {
            for (const std::string& image : skin.ImagePaths) {
                // An empty path means that this skin lacks an image another skin has, so there is
                // no sprite to look for.
                if (!image.empty()) {
                    EXPECT_TRUE(Resources::Load<Sprite>(image, &error)) << path << ": " << error;
                }
            }
        }
    }
}

TEST_F(RigTest, RigThatDoesNotLoadShowsNothingAndRefusesAnimations) {
    for (const char* path : {"Broken", "Missing"}) {
        auto detached = Node::CreateDetached(path);
        auto* rig = detached->AddComponent<RigRenderer>();
        // Setting the field succeeds even for a rig that will not load. The failure shows only
        // after Attach, as a null rig without child nodes, and later calls must be refused rather
        // than reach into that null rig.
        ASSERT_EQ(SetField(*rig, "rig", Json(path)), FieldSetResult::Set);
        Node::Attach(std::move(detached), nullptr);
        EXPECT_FALSE(rig->Rig());
        EXPECT_EQ(rig->GetNode()->ChildCount(), 0u);
        EXPECT_FALSE(rig->SetAnimation("wave", false));
        EXPECT_FALSE(rig->SetSkin("red"));
        Frames(1);
    }
}

} // namespace

namespace {

using namespace RenderTesting;

// A rig of two parts drawn from real images: a red unit square behind a green half-unit
// square, with the default camera's 40 pixels a unit and the origin at pixel (100, 200).
class RigDrawTest : public RenderTest {
  protected:
    // The files have to be there before AddDuo loads the rig by name. With 100 image pixels to a
    // unit, the squares are 1 and 0.5 units wide and come out 40 and 20 screen pixels wide.
    void SetUp() override {
        RenderTest::SetUp();
        RegisterAnimTypes();
        Scratch.Png("Duo/back.png", SolidSurface(100, 100, RED));
        Scratch.Png("Duo/front.png", SolidSurface(50, 50, GREEN));
        Scratch.Write("Duo.rig.json", R"({"parts": [{"name": "back", "image": "back"},
                                                   {"name": "front", "parent": "back", "image": "front"}],
                                         "images": {"back": "Duo/back", "front": "Duo/front"}})");
    }
    void TearDown() override {
        // The pass keeps a raw pointer to the rig, so it is taken out before the base class tears
        // down the rest. A token of 0 means that the test added no pass.
        if (m_pass)
            RenderPipeline::RemovePass(m_pass);
        RenderTest::TearDown();
    }
    // With inCanvas set, the world pass skips the rig and someone else has to call Draw. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    RigRenderer* AddDuo(Vec3 at, bool inCanvas) {
        auto detached = Node::CreateDetached("Duo");
        detached->SetLocalPosition(at);
        auto* rig = detached->AddComponent<RigRenderer>();
        EXPECT_EQ(SetField(*rig, "rig", Json("Duo")), FieldSetResult::Set);
        EXPECT_EQ(SetField(*rig, "canvas", Json(inCanvas)), FieldSetResult::Set);
        Node::Attach(std::move(detached), nullptr);
        return rig;
    }
    // Stands in for a UI element on a canvas: a pass after the world's that draws the rig
    // itself, at twice its size and 10 pixels lower than the camera would.
    void DrawInCanvasPass(RigRenderer* rig) {
        m_pass = RenderPipeline::AddPass(RenderPipeline::UI_ORDER, [rig](RenderDevice& device) {
            // A point goes through placement first, then the node's matrix, then the camera's. The
            // shift is therefore in world units, and -0.25 x 40 moves the rig 10 pixels down. It
            // is not doubled by the scale, which is applied before it.
            const Affine2 placement = Affine2::Compose({0, -0.25f, 0}, 0, {2, 2, 1});
            rig->Draw(device,
                      Camera::Main().WorldToScreenMatrix() * rig->GetNode()->WorldMatrix() * placement);
        });
    }

  private:
    RenderPipeline::PassToken m_pass = 0;
};

TEST_F(RigDrawTest, PartsDrawBackToFrontInTheWorldPass) {
    AddDuo({}, false);
    const FramePixels p = Frame();
    // Across the middle row the green square spans x 90 to 110 and the red one 80 to 120, so 100
    // hits both, 116 only the red and 125 neither.
    EXPECT_TRUE(Near(p.At(100, 200), GREEN)) << "the later part is on top";
    EXPECT_TRUE(Near(p.At(116, 200), RED));
    EXPECT_TRUE(Near(p.At(125, 200), BLACK));
}

TEST_F(RigDrawTest, CanvasRigIsLeftToTheCanvasPass) {
    // At 40 pixels a unit, -1.5 units is 60 pixels left of x = 100, which puts the rig's center at
    // x = 40.
    RigRenderer* rig = AddDuo({-1.5f, 0, 0}, true);
    EXPECT_TRUE(Near(Frame().At(40, 200), BLACK)) << "not in the world pass";
    DrawInCanvasPass(rig);
    const FramePixels p = Frame();
    // At twice the size the squares reach 20 and 40 pixels from the center, so 35 to the right is
    // red and 45 is past the edge.
    EXPECT_TRUE(Near(p.At(40, 210), GREEN));
    EXPECT_TRUE(Near(p.At(40 + 35, 210), RED)) << "the back square is now 80 pixels wide";
    EXPECT_TRUE(Near(p.At(40 + 45, 210), BLACK));
}

} // namespace
