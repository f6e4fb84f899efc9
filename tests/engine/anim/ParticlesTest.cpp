/*
 * Tests particle effects from parsing their JSON template to the child nodes that show the
 * particles. Most tests build a template from text or load a fixture, put it on a node, call Play
 * and step quarter-second frames, then compare the emitter's live particles with the sprite
 * renderers of the node's children. Lifetimes and rates are chosen so that births and deaths fall
 * on whole frames. The parser's refusals are covered by a separate table of broken texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/anim/ParticleTemplate.h"
#include "engine/core/Json.h"
#include "engine/core/Motion.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/anim/AnimFixture.h"

using namespace Engine;

namespace {

using ParticlesTest = AnimFixture;

// A parse failure is reported with its message, yet null is still returned, since the ASSERT
// macros cannot be used in a function that returns a value.
std::shared_ptr<const ParticleTemplate> Effect(const std::string& json) {
    std::string error;
    auto effect = ParticleTemplate::Parse(json, error);
    EXPECT_TRUE(effect) << error;
    return effect;
}

// The returned component belongs to its node in the scene, so callers do not free it.
ParticleEffect* AddEffect(std::shared_ptr<const ParticleTemplate> effect, Vec3 at = {}) {
    Node* node = Node::Create("Effect");
    node->SetLocalPosition(at);
    auto* fx = node->AddComponent<ParticleEffect>();
    fx->SetTemplate(std::move(effect));
    return fx;
}

// Counts renderers that would draw, not live particles, so tests can compare the two. Each child
// of the effect's node must carry a SpriteRenderer.
int ShownRenderers(const ParticleEffect& fx) {
    int shown = 0;
    Node* node = fx.GetNode();
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
        if (node->Child(i)->GetComponent<SpriteRenderer>()->IsActiveAndEnabled())
            ++shown;
    return shown;
}

// The emitter's list also holds dead particles, so they are filtered out here.
std::vector<Vec2> Positions(const ParticleEffect& fx) {
    std::vector<Vec2> out;
    for (const Particle& p : fx.Emitter().Particles())
        if (p.Alive)
            out.push_back(p.Position);
    return out;
}

TEST_F(ParticlesTest, BurstComesAtOnceUpToThePool) {
    ParticleEffect* fx = AddEffect(Resources::Load<ParticleTemplate>("Sparks")); // burst 5 of 8
    ASSERT_TRUE(fx->Template());
    EXPECT_EQ(fx->GetNode()->ChildCount(), 8u) << "the pool's nodes are made with the template";
    EXPECT_FALSE(fx->IsPlaying());
    fx->Play();
    EXPECT_EQ(fx->AliveCount(), 5);
    EXPECT_EQ(ShownRenderers(*fx), 5);
    // Five particles still live, which leaves room for three of the next five.
    fx->Play();
    EXPECT_EQ(fx->AliveCount(), 8) << "a second burst fills the pool and the rest is dropped";
}

TEST_F(ParticlesTest, CalmMotionThinsBurstsAndRatesAndStillShowsOne) {
    Motion::SetCalm(true);
    ParticleEffect* fx = AddEffect(Resources::Load<ParticleTemplate>("Sparks")); // burst 5 of 8
    fx->Play();
    // A quarter of five is 1.25, which comes out as one particle.
    EXPECT_EQ(fx->AliveCount(), 1) << "a quarter of five, and never none";
    Motion::SetCalm(false);
    // Without the clear, the calm particle would be counted along with the new burst.
    fx->Clear();
    fx->Play();
    EXPECT_EQ(fx->AliveCount(), 5) << "back to the full burst at the next play";
}

TEST_F(ParticlesTest, CanvasEffectLeavesItsParticlesToTheCanvas) {
    auto detached = Node::CreateDetached("Effect");
    auto* fx = detached->AddComponent<ParticleEffect>();
    // The fields are set before the node is attached, so the effect is already a canvas effect
    // when it is first enabled.
    ASSERT_EQ(SetField(*fx, "effect", Json("Sparks")), FieldSetResult::Set);
    ASSERT_EQ(SetField(*fx, "canvas", Json(true)), FieldSetResult::Set);
    Node::Attach(std::move(detached), nullptr);
    fx->Play();
    EXPECT_EQ(fx->AliveCount(), 5);
    EXPECT_EQ(ShownRenderers(*fx), 0) << "the world's sprite pass skips them; the canvas draws them";
}

TEST_F(ParticlesTest, EffectEndsWhenItsLastParticleDies) {
    ParticleEffect* fx = AddEffect(Resources::Load<ParticleTemplate>("Sparks")); // lives 0.5 s
    fx->Play();
    Frames(1);
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_EQ(fx->AliveCount(), 5);
    // The second frame brings the age to 0.5 s, the whole lifetime, so all five die in the same
    // frame and the effect ends with them.
    Frames(1);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_EQ(ShownRenderers(*fx), 0);
}

TEST_F(ParticlesTest, RateEmitsOverTheDurationAndLoopsStartOver) {
    // Particles live for 10 s, so none die during the test and the live count is the number
    // emitted. At 8 a second, half a second gives 4 and the full duration gives 8, though the
    // frames run on to 1.5 s.
    auto once =
        Effect(R"({"maxParticles": 64, "rate": 8, "duration": 1, "lifetime": {"min": 10, "max": 10}})");
    ParticleEffect* fx = AddEffect(once);
    fx->Play();
    Frames(2);
    EXPECT_EQ(fx->AliveCount(), 4);
    Frames(4);
    EXPECT_EQ(fx->AliveCount(), 8) << "emission stops when the duration runs out";
    EXPECT_FALSE(fx->Emitter().IsEmitting());
    EXPECT_TRUE(fx->IsPlaying()) << "while particles live";

    auto looping = Effect(R"({"maxParticles": 64, "burst": 3, "duration": 0.5, "loop": true,
                              "lifetime": {"min": 10, "max": 10}})");
    ParticleEffect* loop = AddEffect(looping);
    loop->Play();
    // One second holds two cycles of 0.5 s, so bursts of three come at 0, 0.5 and 1 s, nine in
    // all.
    Frames(4);
    EXPECT_EQ(loop->AliveCount(), 3 * 3) << "a burst at the start and again as each of two cycles ends";
}

TEST_F(ParticlesTest, StopLetsParticlesFinishAndClearRemovesThem) {
    // One particle is born each quarter second and lives for two frames. Two are therefore alive
    // after two frames, and once emission stops they die one frame apart.
    auto steady = Effect(R"({"rate": 4, "duration": 1, "loop": true, "lifetime": {"min": 0.5, "max": 0.5}})");
    ParticleEffect* fx = AddEffect(steady);
    fx->Play();
    Frames(2);
    ASSERT_EQ(fx->AliveCount(), 2);
    fx->Stop();
    EXPECT_TRUE(fx->IsPlaying());
    Frames(1);
    EXPECT_EQ(fx->AliveCount(), 1) << "no new particles, the old ones age";
    Frames(1);
    EXPECT_FALSE(fx->IsPlaying());

    // The effect loops, so it is still emitting when it is cleared, which is why it goes on
    // playing with no particles.
    fx->Play();
    Frames(2);
    fx->Clear();
    EXPECT_EQ(fx->AliveCount(), 0);
    EXPECT_EQ(ShownRenderers(*fx), 0);
    EXPECT_TRUE(fx->IsPlaying()) << "clearing does not stop emission";

    fx->GetNode()->SetActive(false);
    // Turning the node on again does not restart the effect, as it was not set to play on enable.
    fx->GetNode()->SetActive(true);
    EXPECT_FALSE(fx->IsPlaying()) << "turning the node off stops and clears the effect";
}

TEST_F(ParticlesTest, SeededRunsEmitTheSameParticles) {
    auto sparks = Resources::Load<ParticleTemplate>("Sparks");
    auto run = [&](std::uint64_t seed) {
        // Seeding just before the effect is made and played keeps numbers drawn by earlier runs
        // from shifting this one.
        Random::Seed(seed);
        ParticleEffect* fx = AddEffect(sparks);
        fx->Play();
        Frames(1);
        return Positions(*fx);
    };
    const std::vector<Vec2> first = run(7), again = run(7), other = run(8);
    // Checked first, because two empty lists would also compare as equal.
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(ParticlesTest, ParticlesMoveFadeAndShrinkOverTheirLife) {
    // Everything is fixed to one value, so nothing depends on the random numbers. After two frames
    // half of the life is over: size 2 shrinking to 0 gives 1, colour and alpha give 0.5, and 90
    // degrees a second gives 45.
    auto fall = Effect(R"({"burst": 1, "duration": 0, "lifetime": {"min": 1, "max": 1},
                           "speed": {"min": 2, "max": 2}, "angle": {"min": 0, "max": 0}, "gravity": {"y": -4},
                           "size": {"min": 2, "max": 2}, "endSize": 0, "rotationSpeed": {"min": 90, "max": 90},
                           "startColor": {"r": 1, "a": 1}, "endColor": {"r": 0, "a": 0}})");
    ParticleEffect* fx = AddEffect(fall, {10, 0, 0});
    fx->Play();
    Frames(2);
    Node* node = fx->GetNode()->Child(0);
    // Velocity takes gravity before it moves the particle, each quarter second.
    EXPECT_NEAR(node->LocalPosition().x, 1.0f, 1e-5f);
    // The speed is -1 in the first frame and -2 in the second, so the fall is (-1 - 2) * 0.25 =
    // -0.75. Moving before adding gravity would give only -0.25.
    EXPECT_NEAR(node->LocalPosition().y, -4 * 0.25f * 0.25f * 3, 1e-5f);
    EXPECT_NEAR(node->WorldPosition().x, 11.0f, 1e-5f) << "a local effect's particles move with it";
    EXPECT_NEAR(node->LocalRotation(), 45.0f, 1e-4f);
    EXPECT_NEAR(node->LocalScale().x, 1.0f, 1e-5f);
    const Color colour = node->GetComponent<SpriteRenderer>()->GetColor();
    EXPECT_NEAR(colour.r, 0.5f, 1e-5f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
}

TEST_F(ParticlesTest, WorldSpaceParticlesStayWhenTheEffectMoves) {
    const char* json =
        R"({"burst": 1, "duration": 0, "lifetime": {"min": 5, "max": 5}, "speed": {"min": 0, "max": 0},
                           "space": "%s"})";
    // The effect is scaled before Play and moved after it, and the particle has no speed of its
    // own. Its place afterwards therefore shows only whether it followed the effect from x = 1 to
    // x = 5.
    auto make = [&](const char* space) {
        char text[256];
        std::snprintf(text, sizeof text, json, space);
        ParticleEffect* fx = AddEffect(Effect(text), {1, 1, 0});
        fx->GetNode()->SetLocalScale({2, 2, 1});
        fx->Play();
        fx->GetNode()->SetLocalPosition({5, 1, 0});
        Frames(1);
        return fx->GetNode()->Child(0);
    };
    Node* world = make("world");
    EXPECT_NEAR(world->WorldPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(world->LossyScale().x, 1.0f, 1e-5f) << "its size is not the effect's scale";
    Node* local = make("local");
    EXPECT_NEAR(local->WorldPosition().x, 5.0f, 1e-5f);
}

struct BrokenEffect {
    const char* Text;
    const char* Problem;
};

// Only the parser is called, so these cases need neither the frame loop nor the animation
// fixtures.
class BrokenEffectTest : public ::testing::TestWithParam<BrokenEffect> {};

// Problem is just a part of the message to look for, so the wording around it can change without
// breaking the test.
TEST_P(BrokenEffectTest, IsRefusedWithItsProblem) {
    std::string error;
    EXPECT_FALSE(ParticleTemplate::Parse(GetParam().Text, error));
    EXPECT_NE(error.find(GetParam().Problem), std::string::npos) << error;
}

// The first text is cut off and is not JSON at all; the second is valid JSON but not an object.
// The others are objects with one bad field or pair of fields each. maxParticles is tried both
// below and above its range, and a looping effect needs a duration because a cycle of zero length
// would start over without time passing.
INSTANTIATE_TEST_SUITE_P(Effects, BrokenEffectTest,
                         ::testing::Values(BrokenEffect{"{\"burst\": ", "parse"},
                                           BrokenEffect{"[]", "JSON object"},
                                           BrokenEffect{R"({"burst": "many"})", "burst"},
                                           BrokenEffect{R"({"maxParticles": 0})", "maxParticles"},
                                           BrokenEffect{R"({"maxParticles": 5000})", "maxParticles"},
                                           BrokenEffect{R"({"rate": -1})", "negative"},
                                           BrokenEffect{R"({"loop": true, "duration": 0})", "looping"},
                                           BrokenEffect{R"({"lifetime": {"min": 0, "max": 1}})", "lifetime"},
                                           BrokenEffect{R"({"speed": {"min": 3, "max": 1}})", "speed: min"},
                                           BrokenEffect{R"({"space": "screen"})", "space"}));

TEST_F(ParticlesTest, ShippedEffectsLoadWithTheirSprites) {
    // The fixture points resources at the test data, so the root is moved to the shipped assets
    // first; TearDown sets it again anyway.
    Resources::SetRoot(PURRVALE_ASSETS_DIR);
    for (const std::string& path : ShippedResources(ParticleTemplate::FILE_EXTENSION)) {
        std::string error;
        auto effect = Resources::Load<ParticleTemplate>(path, &error);
        // This has to stop the test, since the next check reads the effect's sprite.
        ASSERT_TRUE(effect) << error;
        EXPECT_TRUE(Resources::Load<Sprite>(effect->Sprite, &error)) << path << ": " << error;
    }
}

TEST_F(ParticlesTest, EffectThatDoesNotLoadNeverPlays) {
    auto detached = Node::CreateDetached("Effect");
    auto* fx = detached->AddComponent<ParticleEffect>();
    // Setting the field succeeds even though no such effect exists, so the failed load shows only
    // in what follows: no pool of child nodes is made, and neither enabling the node nor calling
    // Play starts anything.
    ASSERT_EQ(SetField(*fx, "effect", Json("Missing")), FieldSetResult::Set);
    ASSERT_EQ(SetField(*fx, "playOnEnable", Json(true)), FieldSetResult::Set);
    Node::Attach(std::move(detached), nullptr);
    fx->Play();
    Frames(1);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_EQ(fx->GetNode()->ChildCount(), 0u);
}

} // namespace
