#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PrefsStore.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/scenes/SceneID.h"
#include "game/startup/ImportDrop.h"
#include "tests/support/GameHarness.h"
#include "tests/support/base/TempFolder.h"

// Every screen and popup the player can reach, each opened the way the game opens it, for
// the tests that look at all of them (contrast, language).
namespace Quillfen::Purrvale::ScreenTour {

struct ScreenSize {
    int Width;
    int Height;
};

// What a row's opening works with: the game booted on the screen being measured, and what
// the row opened on it.
class Stage {
  public:
    explicit Stage(ScreenSize size) : m_size(size) {}
    // An import left running would go on writing into this game's data folder once it is gone.
    ~Stage() {
        if (Game)
            StepUntilImported();
    }

    // The game booted offline on this screen, as `settings` ask (menu first unless they
    // say otherwise); `prepare` runs once the managers exist, before the first scene.
    GameHarness& Boot(HarnessSettings settings = {},
                      std::function<void(CommandLineOptions&)> options = nullptr,
                      std::function<void()> prepare = nullptr) {
        settings.Game = true;
        settings.Options = [this, options](CommandLineOptions& o) {
            o.Offline = true;
            o.Language = Language;
            o.ScreenWidth = m_size.Width;
            o.ScreenHeight = m_size.Height;
            if (options)
                options(o);
        };
        settings.Boot = [prepare](Application&, std::string&) {
            if (prepare)
                prepare();
            return true;
        };
        Game = std::make_unique<GameHarness>(std::move(settings));
        Game->StepFrames(1);
        return *Game;
    }
    // The home screen of the gameplay scene for a player past the first-run hints, reached
    // as a launch on the first song reaches it.
    // With a theme id, the player owns that theme and has it on.
    GameHarness& BootHome(std::function<void(CommandLineOptions&)> options = nullptr, int coins = 0,
                          int theme = -1) {
        Boot(
            {},
            [options](CommandLineOptions& o) {
                o.Song = 100001;
                if (options)
                    options(o);
            },
            [coins, theme] {
                Engine::PrefsStore& prefs = Engine::PrefsStore::Instance();
                prefs.SetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 1);
                prefs.SetInt(QFPrefsDefine::MT_CHANGED_SKIN, 1);
                prefs.SetInt(QFPrefsDefine::MT_IS_TRIED_THEME, 1);
                ProfileManager* profile = ProfileManager::Instance();
                if (coins > 0)
                    profile->CurrencyCoinEarn(coins, "test");
                if (theme >= 0) {
                    profile->SetListMewtuneThemeUnlocked("5," + std::to_string(theme));
                    profile->SetCurrentMewtuneTheme(theme);
                }
            });
        StepUntilScene(SceneID::MainGame);
        Game->StepSeconds(1.0);
        return *Game;
    }
    // The song a scene change loads is read on a thread of its own, so a busy machine may take
    // longer than the frames alone would: each frame leaves it a moment, within a minute.
    bool StepUntilScene(SceneID scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Engine::SceneManager::ActiveScene()->BuildIndex() == static_cast<int>(scene))
                return true;
            Game->StepFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ADD_FAILURE() << "scene " << static_cast<int>(scene) << " did not come";
        return false;
    }
    // Steps until the node is shown, for at most `seconds`.
    Engine::Node* StepUntilShown(const std::string& path, double seconds = 5.0) {
        for (int frame = 0; frame <= seconds / Game->Dt(); ++frame) {
            Engine::Node* node = Engine::SceneManager::FindNode(path);
            if (node && node->ActiveInHierarchy())
                return node;
            Game->StepFrames(1);
        }
        ADD_FAILURE() << path << " was not shown";
        return nullptr;
    }

    ScreenSize Size() const { return m_size; }

    // A song folder as a player drops it onto the window: an audio file and a chart.
    std::filesystem::path WriteDroppedSong();
    // Steps until the running import has ended; the import works on a thread of its own, so
    // this waits on the wall clock, at most a minute.
    void StepUntilImported() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ImportDrop::IsImporting() && std::chrono::steady_clock::now() < deadline)
            Game->StepFrames(1);
        EXPECT_FALSE(ImportDrop::IsImporting());
    }

    // The device's language the game boots in (a language code); empty follows the system.
    std::string Language;
    TestSupport::TempFolder Files;
    std::unique_ptr<GameHarness> Game;
    // The texts read: under this node alone (a popup), or the whole screen when null.
    const Engine::Node* Only = nullptr;

  private:
    ScreenSize m_size;
};

// One screen or popup the player can reach, opened the way the game opens it. `Shows` names
// the scene and prefab files whose texts it puts on screen, so a new file with a text fails
// the coverage check until a row shows it.
struct ScreenRow {
    const char* Name;
    std::vector<const char*> Shows;
    std::function<void(Stage&)> Open;
};

inline constexpr const char* POPUPS = "PopupLayer/Popups/";

const std::vector<ScreenRow>& Screens();

} // namespace Quillfen::Purrvale::ScreenTour
