/*
 * Checks where the live settings come from and how they are applied. RemoteConfigStore takes its
 * record from a saved copy when that reads, and otherwise from the built-in resource; a fetched
 * record is passed to it, handed to the apply steps and saved on request. FrameLoop::Reset stands
 * for a new launch and makes the store load again. The second fixture covers QFGameConfig: values
 * are put on the component while its node is detached, and attaching the node starts it.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "engine/platform/Screen.h"
#include "game/data/GameConfig.h"
#include "game/data/RemoteConfigStore.h"
#include "game/startup/ComponentTypes.h"
#include "tests/game/data/PlayerDataTest.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;

namespace {

// Reads the resource directly and not through the store, so the tests have something independent
// to compare with. A failed read is reported, but the test goes on with the record as it stands.
RemoteConfigDataModel BuiltIn() {
    RemoteConfigDataModel record;
    auto asset = Engine::Resources::Load<Engine::TextAsset>(RemoteConfigStore::BUILT_IN_RESOURCE);
    EXPECT_TRUE(asset && Engine::FromJson(asset->Text, record)) << "the built-in settings must read";
    return record;
}

class RemoteConfigTest : public PlayerDataTest {
  protected:
    // Looked up at each call because some tests reset the engine halfway; a reference kept across
    // the reset would not follow the new launch.
    static RemoteConfigStore& Store() { return *RemoteConfigStore::Instance(); }
};

TEST_F(RemoteConfigTest, TheBuiltInFileListsEveryFieldInOrder) {
    auto asset = Engine::Resources::Load<Engine::TextAsset>(RemoteConfigStore::BUILT_IN_RESOURCE);
    ASSERT_TRUE(asset);
    auto json = Engine::ParseJson(asset->Text);
    ASSERT_TRUE(json && json->is_object());
    std::vector<std::string> keys;
    for (const auto& item : json->items())
        keys.push_back(item.key());
    std::vector<std::string> fields;
    for (const auto& field : Engine::ListFields(RemoteConfigDataModel{}))
        fields.push_back(field.Name);
    // Comparing the two lists whole catches a missing key, an extra one and a wrong order alike.
    EXPECT_EQ(keys, fields);
}

TEST_F(RemoteConfigTest, AFirstLaunchRunsOnTheBuiltInFileAndSavesNothing) {
    const RemoteConfigDataModel builtIn = BuiltIn();
    ASSERT_FALSE(builtIn.URLGame.empty()) << "the built-in file gives the store link";
    EXPECT_EQ(Store().RemoteConfigData().URLGame, builtIn.URLGame);
    EXPECT_FLOAT_EQ(Store().RemoteConfigData().Mewtune_MoveFactor, 1.68f);
    // Reading the settings must not write the built-in values out as a saved copy, which would
    // then win over the built-in file at later launches.
    EXPECT_FALSE(SavedText(RemoteConfigStore::SAVE_FILE));
}

TEST_F(RemoteConfigTest, TheSavedCopyWinsAndKeysItLacksKeepTheirDefaults) {
    // Saved before the store is first asked, since that first use is what loads the record.
    ASSERT_TRUE(SaveText(RemoteConfigStore::SAVE_FILE, R"({"Mewtune_MoveFactor": 2.5, "SongIndex": 4})"));
    const RemoteConfigDataModel& live = Store().RemoteConfigData();
    EXPECT_FLOAT_EQ(live.Mewtune_MoveFactor, 2.5f);
    EXPECT_EQ(live.SongIndex, 4);
    // The saved text has no such key, so 90 is the record's own default.
    EXPECT_EQ(live.Mewtune_KeyNoteRequired, 90);
    EXPECT_EQ(live.URLGame, "") << "the saved copy replaces the built-in file, it does not merge with it";
}

TEST_F(RemoteConfigTest, AnUnreadableSavedCopyFallsBackToTheBuiltInFile) {
    const std::string builtInLink = BuiltIn().URLGame;
    const std::vector<std::string> savedTexts = {"not json", "[1, 2]", "\"text\"", ""};
    for (const std::string& text : savedTexts) {
        SCOPED_TRACE(text);
        // The store keeps the record it has loaded; without a reset each later case would get the
        // first one's answer without reading its own file.
        Engine::FrameLoop::Reset();
        ASSERT_TRUE(SaveText(RemoteConfigStore::SAVE_FILE, text));
        EXPECT_EQ(Store().RemoteConfigData().URLGame, builtInLink);
    }

    // A file that does not decrypt (another install's key, damage) reads as missing.
    Engine::FrameLoop::Reset();
    // Written past SaveText, so these bytes are not encrypted at all. Truncating removes the
    // readable file the last case left at the same path.
    std::ofstream(Engine::SaveFile::PathOf(RemoteConfigStore::SAVE_FILE, QFGameConfig::SaveSetting()),
                  std::ios::binary | std::ios::trunc)
        << "PVSF not really a save file";
    EXPECT_EQ(Store().RemoteConfigData().URLGame, builtInLink);
}

TEST_F(RemoteConfigTest, ApplyingHandsTheRecordToEachStepAndSavesOnlyWhenAsked) {
    std::vector<std::string> steps;
    Store().OnApply.SetupAds = [&](const RemoteConfigDataModel& record) {
        steps.push_back("ads " + record.ABSegment);
    };
    Store().OnApply.UpdateStorageURL = [&] { steps.push_back("storage"); };
    Store().OnApply.LoadLocalizeSupport = [&](const RemoteConfigDataModel& record) {
        steps.push_back("localize " + record.LocalizeSupport);
    };

    Store().LoadLocalRemoteConfig();
    // The order is part of the check: ads, then storage, then localization.
    EXPECT_EQ(steps, (std::vector<std::string>{"ads ", "storage", "localize "}));
    Store().LoadLocalRemoteConfig();
    EXPECT_EQ(steps.size(), 3u) << "a held record is not loaded again";

    // A copy, so the edits below do not reach the live record until it is handed in.
    RemoteConfigDataModel fetched = Store().RemoteConfigData();
    fetched.ABSegment = "B";
    fetched.LocalizeSupport = R"({"ListCountry":["US"]})";
    // With false the record becomes the live one and the steps run again, but no file is made.
    Store().UpdateNewRemoteconfig(fetched, false);
    EXPECT_EQ(steps.back(), R"(localize {"ListCountry":["US"]})");
    EXPECT_EQ(Store().RemoteConfigData().ABSegment, "B");
    EXPECT_FALSE(SavedText(RemoteConfigStore::SAVE_FILE));

    Store().UpdateNewRemoteconfig(fetched, true);
    auto saved = Saved<RemoteConfigDataModel>(RemoteConfigStore::SAVE_FILE);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ABSegment, "B");

    // The next launch starts from the saved copy.
    Engine::FrameLoop::Reset();
    EXPECT_EQ(Store().RemoteConfigData().ABSegment, "B");
}

// The start-up values as the managers prefab sets them before the object is created.
class QFGameConfigTest : public PlayerDataTest {
  protected:
    // The log switch and the refresh rate are not restored by the base fixture, so without this
    // later tests would run with whatever these tests left.
    void TearDown() override {
        Engine::Log::SetEnabled(true);
        Engine::Screen::SetRefreshRate(Engine::Screen::DEFAULT_REFRESH_RATE);
        PlayerDataTest::TearDown();
    }

    // The values are set while the node is detached, because attaching it starts the component,
    // which acts on them. The pointer stays usable after the move, as the node tree then owns the
    // component.
    static QFGameConfig* CreateFromPrefab(bool debugMode) {
        auto node = Engine::Node::CreateDetached("Managers");
        auto* config = node->AddComponent<QFGameConfig>();
        config->IsDebugMode = debugMode;
        config->DebugConfig.emplace().IsSkipAds = true;
        Engine::Node::Attach(std::move(node), nullptr);
        return config;
    }
};

TEST_F(QFGameConfigTest, TheTargetFrameRateIsTheRefreshRateAboveSixtyElseSixty) {
    // 60 is a floor: a 50 Hz screen still gets 60, while 61 is already taken as it is.
    const std::vector<std::pair<int, int>> cases = {{120, 120}, {144, 144}, {61, 61}, {60, 60}, {50, 60}};
    for (const auto& [refreshRate, target] : cases) {
        SCOPED_TRACE(refreshRate);
        Engine::FrameLoop::Reset();
        // Set before the component is created, since the target is chosen when it starts.
        Engine::Screen::SetRefreshRate(refreshRate);
        CreateFromPrefab(false);
        EXPECT_EQ(Engine::Time::TargetFrameRate(), target);
    }
}

TEST_F(QFGameConfigTest, StartingSwitchesDebugModeAndTheEngineLogOff) {
    // Debug mode and a skip-ads override are both switched on beforehand, so the false answers
    // below come from starting the component.
    QFGameConfig* config = CreateFromPrefab(true);
    EXPECT_EQ(QFGameConfig::Instance(), config);
    EXPECT_FALSE(config->IsDebugMode);
    EXPECT_FALSE(config->IsSkipAds()) << "debug overrides never apply outside debug mode";
    EXPECT_FALSE(Engine::Log::Enabled());
}

TEST_F(QFGameConfigTest, TheManagersPrefabSetsTheStartUpValuesByName) {
    RegisterComponentTypes();
    const Engine::ComponentType* type = Engine::ComponentRegistry::Find(QFGameConfig::CLASS_NAME);
    ASSERT_TRUE(type);
    // A plain object that belongs to no node, so it is never started and the values stay as set.
    QFGameConfig config;
    const std::vector<std::pair<const char*, const char*>> fields = {
        {"FirstSongID", "100002"},
        {"URLStorages", R"(["http://a/", "http://b/"])"},
        {"ListLTVDay", "[1]"},
        {"TimeWaitLoadRemoteConfig", "2.5"},
        {"DebugConfig", R"({"IsAutoPlay": true})"}};
    for (const auto& [field, value] : fields)
        EXPECT_EQ(type->SetField(config, field, *Engine::ParseJson(value), {}), Engine::FieldSetResult::Set)
            << field;
    EXPECT_EQ(config.FirstSongID, 100002);
    EXPECT_EQ(config.URLStorages, (std::vector<std::string>{"http://a/", "http://b/"}));
    EXPECT_EQ(config.ListLTVDay, std::vector<int>{1});
    EXPECT_FLOAT_EQ(config.TimeWaitLoadRemoteConfig, 2.5f);
    EXPECT_TRUE(config.DebugConfig && config.DebugConfig->IsAutoPlay);
    // This field is not in the list above, so it keeps its default. The expected number is 0.1
    // stored as a float and widened to double.
    EXPECT_DOUBLE_EQ(config.ListLTVCheckpoint.front(), 0.10000000149011612);
}

TEST_F(QFGameConfigTest, SaveSettingsEncryptFilesInTheCurrentDataFolder) {
    const Engine::SaveSettings settings = QFGameConfig::SaveSetting();
    EXPECT_EQ(settings.Encryption, Engine::SaveEncryption::Aes);
    EXPECT_FALSE(settings.Password.empty());
    EXPECT_EQ(settings.Directory, Folder.Path());

    // Each launch (or test harness) may use another data folder; saves follow it.
    TestSupport::TempFolder other;
    // The directory is looked up at each SaveSetting call, so the settings fetched earlier still
    // name the first folder and only a new call gives the other.
    Engine::DataFolder::SetOverride(other.Path());
    EXPECT_EQ(QFGameConfig::SaveSetting().Directory, other.Path());
}

TEST_F(QFGameConfigTest, TheLinksComeFromTheShippedSettings) {
    for (const std::string& link :
         {GameConfig::URL_POLICY(), GameConfig::URL_TERM(), GameConfig::MORE_GAME()})
        EXPECT_TRUE(link.starts_with("https://")) << link;
}

} // namespace
