/*
 * Covers short sounds: the on and off switches, one-shots and instances, which events a scene
 * holds, and the emitter pools used in gameplay. Most tests play a generated half-second clip and
 * count live voices after a frame. One second of game time is therefore enough for a sound to end,
 * and sounds started a frame or two apart are counted together. The pool tests build a controller
 * on a detached node, then attach it and check the emitter ids it returns.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "engine/platform/DataFolder.h"
#include "game/audio/SoundIngameController.h"
#include "game/data/QFPrefsDefine.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/SceneID.h"
#include "game/startup/GameScenes.h"
#include "tests/game/audio/SoundTest.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;

namespace {

// A path of the tests' own, kept apart from the button sound so that the two can be told apart
// when they play.
constexpr const char* BEEP = "event:/Test/beep";

// A bank of one half-second clip under the button sound's path and a test path.
void LoadTestBank(const std::filesystem::path& folder) {
    // Half of 48000 samples per second gives 24000 mono samples, or 48000 bytes of 16-bit data.
    // The sine advances 0.06 radians per sample, a tone of about 458 Hz.
    constexpr int RATE = 48000;
    std::vector<std::int16_t> samples(RATE / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.06));
    std::ofstream wav(folder / "beep.wav", std::ios::binary);
    // These helpers write integers as they lie in memory, which matches the little-endian fields
    // of a WAV file on a little-endian machine.
    auto u32 = [&wav](std::uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&wav](std::uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    // The comma operators run from left to right, so the fields land in header order. For this
    // clip the RIFF size is 36 + 48000 = 48036, the byte rate 96000 and the size of one sample
    // frame 2 bytes.
    wav.write("RIFF", 4), u32(36 + bytes), wav.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(RATE),
        u32(RATE * 2), u16(2), u16(16), wav.write("data", 4), u32(bytes);
    wav.write(reinterpret_cast<const char*>(samples.data()), bytes);
    // Flushes the samples to disk before the bank that refers to the clip is loaded.
    wav.close();
    // The unnamed stream is destroyed at the end of this statement, so the file is complete when
    // LoadBank reads it.
    std::ofstream(folder / "bank.json") << R"({"event:/Master/button_sound": {"Clips": ["beep.wav"]},
                                               "event:/Test/beep": {"Clips": ["beep.wav"]}})";
    ASSERT_TRUE(Engine::AudioEngine::LoadBank(folder / "bank.json"));
}

using GameBankTest = SoundTest;

// Runs on the plain sound fixture, without the test bank, so a path counts as present only if the
// game's own start loaded it. A missing path is named in the failure and the loop goes on to the
// next.
TEST_F(GameBankTest, TheGameBankHasEveryEventTheGameNames) {
    for (const std::string& path : std::vector<std::string>{
             SoundManager::BUTTON_SOUND, SoundManager::ERROR_PIANO, SoundManager::PK_STAR_TAKE,
             SoundManager::MT_TAKE_FULL, SoundManager::MT_MEOW_END, SoundManager::MT_TAKE_KEY,
             SoundManager::MT_OPEN_PRIZE, SoundManager::MT_TAKE_COIN, SoundManager::MT_CHANGE_THEME,
             SoundManager::MT_CLOCK_COUNT_DOWN, SoundManager::MT_COLLECT_COINS, SoundManager::MT_OPEN_REWARDS,
             SoundManager::MT_SPEND_COIN, SoundManager::MT_STAR_RAISE, SoundManager::MT_ENDGAME_TAKE_COIN,
             SoundManager::MT_RAISE_PRIZE, SoundManager::DC_BG, SoundManager::DC_CAT_UPGRADE,
             SoundManager::DC_SELECTITEM, SoundManager::DC_SELECTITEM_EDIT, SoundManager::DC_SHOW_NEWITEM,
             SoundManager::DC_STAR_FLY, SoundManager::DC_STAR_HIT_DOITBTN,
             SoundManager::DC_FINISHED_BUILD_ITEM, SoundManager::DC_TICK_FINISHED,
             SoundManager::TUT_FULL_STAR,
             // Numbered series start at 1.
             std::string(SoundManager::PK_STAR) + "1", std::string(SoundManager::MT_TAKENOTE) + "1",
             std::string(SoundManager::MT_CHANGE_SKIN) + "1", std::string(SoundManager::DC_MEOW) + "1"})
        EXPECT_TRUE(Engine::AudioEngine::HasEvent(path)) << path;
}

// Adds the generated bank to the started game, so sounds have a known length of half a second.
class SoundEffectsTest : public SoundTest {
  protected:
    // The base fixture must start the game first, because the clip and its bank are written into
    // that game's data folder.
    void SetUp() override {
        SoundTest::SetUp();
        LoadTestBank(Game->DataFolder());
    }
    // Voices that are sounding once the frame has freed the ones that ended.
    int Sounding() {
        // Each count moves the game on by one frame, a small part of the half-second clip.
        Game->StepFrames(1);
        return Engine::AudioEngine::LiveVoices();
    }
};

TEST_F(SoundEffectsTest, AFirstStartHasBothSwitchesOn) {
    EXPECT_TRUE(Sound->IsSoundOn());
    EXPECT_TRUE(Sound->IsMusicOn());
}

TEST_F(SoundEffectsTest, SwitchesAreStoredAndReadAtTheNextStart) {
    std::vector<bool> posted;
    // The listener writes to a local vector, which must outlive the setting changes below.
    EventDispatcher::Instance()->RegisterListener(
        SoundManager::EVENT_UPDATE_MUSIC_SETTING,
        [&posted](const std::any& on) { posted.push_back(std::any_cast<bool>(on)); });
    // Changing a switch returns its new state; both start on, so both calls return false.
    EXPECT_FALSE(Sound->ChangeSoundSetting());
    EXPECT_FALSE(Sound->ChangeMusicSetting());
    // A single entry shows that the sound switch does not post the music event.
    EXPECT_EQ(posted, std::vector<bool>{false});
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::SOUND_STATUS, -1), 0);
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::MUSIC_STATUS, -1), 0);

    // Restarts the game with stored preferences. The two values differ, so mixing up the keys
    // would show in the checks that follow.
    Start([] {
        Engine::PrefsStore::Open(Engine::DataFolder::Path());
        Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::SOUND_STATUS, 0);
        Engine::PrefsStore::Instance().SetInt(QFPrefsDefine::MUSIC_STATUS, 1);
    });
    EXPECT_FALSE(Sound->IsSoundOn());
    EXPECT_TRUE(Sound->IsMusicOn());
    EXPECT_TRUE(Sound->ChangeSoundSetting());
    EXPECT_EQ(Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::SOUND_STATUS, -1), 1);
}

TEST_F(SoundEffectsTest, WithTheSoundSwitchOffOnlyForcedSoundsPlay) {
    Sound->ChangeSoundSetting();
    Sound->PlayButtonSound();
    Sound->PlaySoundInstance(BEEP);
    // Neither the one-shot nor the instance got a voice.
    EXPECT_EQ(Sounding(), 0);

    Sound->PlaySound(SoundManager::BUTTON_SOUND, true);
    EXPECT_EQ(Sounding(), 1);
    Sound->PlaySoundInstance(BEEP, true);
    // The forced button sound is only a frame old and still sounding, so the forced instance makes
    // two.
    EXPECT_EQ(Sounding(), 2);
}

TEST_F(SoundEffectsTest, OneShotsOverlapWhileAnInstanceIsRestarted) {
    Sound->PlaySound(BEEP);
    Sound->PlaySound(BEEP);
    EXPECT_EQ(Sounding(), 2);
    // Twice the clip's length, so both voices end by themselves.
    Game->StepSeconds(1.0);
    EXPECT_EQ(Sounding(), 0);

    Sound->PlaySoundInstance(BEEP);
    Sound->PlaySoundInstance(BEEP);
    // The second call starts the same instance over, where two one-shots gave two voices.
    EXPECT_EQ(Sounding(), 1);
    Sound->StopSound(BEEP);
    EXPECT_EQ(Sounding(), 0);
    Sound->StopSound(BEEP); // no instance any more: nothing happens
    Sound->PlaySoundInstance(BEEP);
    EXPECT_EQ(Sounding(), 1);
}

TEST_F(SoundEffectsTest, AnEventTheBankDoesNotHavePlaysNothing) {
    Sound->PlaySound("event:/Test/none");
    Sound->PlaySoundInstance("event:/Test/none");
    Sound->StopSound("event:/Test/none");
    EXPECT_EQ(Sounding(), 0);
}

// Each scene holds only its own sound effects: the next scene's already while the loading
// scene leads to it, and an event of the scene left plays nothing, as a one-shot or through
// an instance made while it was held.
TEST_F(SoundEffectsTest, AfterASceneSwitchTheNewScenesSoundsPlayAndTheOldOnesDoNot) {
    constexpr const char* GAME = "event:/Test/game";
    constexpr const char* RESULT = "event:/Test/result";
    std::ofstream(Game->DataFolder() / "scenes.json") << R"({
        "event:/Test/game": {"Clips": ["beep.wav"], "Scenes": ["MainGame"]},
        "event:/Test/result": {"Clips": ["beep.wav"], "Scenes": ["GameResult"]}})";
    ASSERT_TRUE(Engine::AudioEngine::LoadBank(Game->DataFolder() / "scenes.json"));
    for (SceneID scene : {SceneID::LoadingScene, SceneID::MainGame, SceneID::GameResult})
        Engine::SceneManager::Register(static_cast<int>(scene),
                                       {std::string(GameScenes::Name(scene)), {}, {}});

    // Goes through the loading scene. After two frames that scene is still active, which is the
    // moment to check that the target's sounds are already held.
    QFSceneManager::Instance()->LoadScene(SceneID::MainGame, {}, true);
    Game->StepFrames(2);
    ASSERT_EQ(Engine::SceneManager::ActiveScene()->BuildIndex(), static_cast<int>(SceneID::LoadingScene));
    EXPECT_TRUE(Engine::AudioEngine::IsEventHeld(GAME));
    EXPECT_FALSE(Engine::AudioEngine::IsEventHeld(RESULT));

    Engine::SceneManager::LoadScene(static_cast<int>(SceneID::MainGame));
    Game->StepFrames(1);
    // Makes the instance while its event is held; the same instance is asked to play again after
    // the scene has been left.
    Sound->PlaySoundInstance(GAME);
    Sound->PlaySound(RESULT);
    // The single voice is the gameplay event; the result event is not held yet.
    EXPECT_EQ(Sounding(), 1);
    // Lets the gameplay sound run out, so that it cannot be counted in the result scene.
    Game->StepSeconds(1.0);

    Engine::SceneManager::LoadScene(static_cast<int>(SceneID::GameResult));
    Game->StepFrames(1);
    Sound->PlaySound(RESULT);
    EXPECT_EQ(Sounding(), 1) << "the result scene's event";
    Sound->PlaySound(GAME);
    Sound->PlaySoundInstance(GAME);
    // Still the one voice of the result event: neither the one-shot nor the existing instance
    // added another.
    EXPECT_EQ(Sounding(), 1) << "nothing of the gameplay scene's";
}

// A controller with one pool of two emitters for BEEP, built the way a scene file sets it.
class SoundPoolTest : public SoundEffectsTest {
  protected:
    // The node stays detached until listSound is set, so the controller has its pools by the time
    // it joins the scene. Attaching hands the node over to the scene; the returned controller
    // pointer is not owning.
    SoundIngameController* MakeController(bool allowInstantiateMore) {
        auto detached = Engine::Node::CreateDetached("SoundIngame");
        auto* controller = detached->AddComponent<SoundIngameController>();
        Engine::Json pools = Engine::Json::array();
        pools.push_back(
            {{"Event", BEEP}, {"NumberPreload", 2}, {"AllowInstantiateMore", allowInstantiateMore}});
        // A pool without an event name, which must add no emitters: the tests expect 2 children,
        // not 5.
        pools.push_back({{"Event", ""}, {"NumberPreload", 3}});
        EXPECT_EQ(Engine::SetField(*controller, "listSound", pools), Engine::FieldSetResult::Set);
        Node = Engine::Node::Attach(std::move(detached), nullptr);
        return controller;
    }
    // Null until MakeController runs; the scene owns the node, and its children are the emitters.
    Engine::Node* Node = nullptr;
};

TEST_F(SoundPoolTest, EmittersAreMadeWithTheSceneForNamedEventsOnly) {
    MakeController(true);
    ASSERT_EQ(Node->ChildCount(), 2u);
    for (std::size_t i = 0; i < Node->ChildCount(); ++i)
        EXPECT_EQ(Node->Child(i)->Name(), SoundIngameController::SFX_NAME);
    // Preloading emitters does not play them.
    EXPECT_EQ(Sounding(), 0);
}

TEST_F(SoundPoolTest, APoolThatMayGrowMakesOneMoreEmitterWhenAllAreBusy) {
    SoundIngameController* pool = MakeController(true);
    EXPECT_EQ(pool->PlaySound(BEEP), 0);
    EXPECT_EQ(pool->PlaySound(BEEP), 1);
    // Ids count from 0 within the pool, so the two preloaded emitters are 0 and 1, and the one
    // added on demand is 2.
    EXPECT_EQ(pool->PlaySound(BEEP), 2);
    EXPECT_EQ(Node->ChildCount(), 3u);
    EXPECT_EQ(Sounding(), 3);
}

TEST_F(SoundPoolTest, APoolThatMayNotGrowRefusesWhenAllAreBusy) {
    SoundIngameController* pool = MakeController(false);
    EXPECT_EQ(pool->PlaySound(BEEP), 0);
    EXPECT_EQ(pool->PlaySound(BEEP), 1);
    // -1 reports that no emitter was free, and the pool keeps its size.
    EXPECT_EQ(pool->PlaySound(BEEP), -1);
    EXPECT_EQ(Node->ChildCount(), 2u);
}

TEST_F(SoundPoolTest, StoppingFreesAnEmitterForTheNextSound) {
    SoundIngameController* pool = MakeController(false);
    pool->PlaySound(BEEP);
    pool->PlaySound(BEEP);
    EXPECT_TRUE(pool->StopSound(BEEP, 0, false));
    EXPECT_EQ(Sounding(), 1);
    // Emitter 1 is still busy, so the freed emitter 0 is handed out again.
    EXPECT_EQ(pool->PlaySound(BEEP), 0);

    // With true as the last argument the id is ignored, so even -7 succeeds and the whole pool
    // falls silent.
    EXPECT_TRUE(pool->StopSound(BEEP, -7, true));
    EXPECT_EQ(Sounding(), 0);
    // An emitter that finished by itself is free again too.
    pool->PlaySound(BEEP);
    Game->StepSeconds(1.0);
    EXPECT_EQ(pool->PlaySound(BEEP), 0);
}

TEST_F(SoundPoolTest, UnknownEventsAndIdsOutsideThePoolDoNothing) {
    SoundIngameController* pool = MakeController(true);
    EXPECT_EQ(pool->PlaySound("event:/Test/none"), -1);
    // Stopping a whole pool still fails when the event has no pool.
    EXPECT_FALSE(pool->StopSound("event:/Test/none", 0, true));
    // The pool holds ids 0 and 1, so 2 is the first id past its end.
    EXPECT_FALSE(pool->StopSound(BEEP, 2));
    EXPECT_FALSE(pool->StopSound(BEEP, -1));
}

} // namespace
