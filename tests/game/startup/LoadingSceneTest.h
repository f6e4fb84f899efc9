#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLocator.h"
#include "game/data/GameManager.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/SceneID.h"
#include "tests/game/audio/SoundTest.h"

// The booted game with the shipped catalogue, the real loading scene, and an empty fixture
// scene standing in for gameplay at its build index. Taps reach the UI by node path.
class LoadingSceneTest : public SoundTest {
  protected:
    static constexpr int GAMEPLAY = static_cast<int>(Quillfen::SceneID::MainGame);
    static constexpr int LOADING = static_cast<int>(Quillfen::SceneID::LoadingScene);

    void SetUp() override {
        SoundTest::SetUp();
        Engine::SceneManager::Register(GAMEPLAY, {"Gameplay", {}, [](Engine::Scene&) {}});
        Game->App().Nodes().SetResolver(&Engine::UiLocator::ScreenCentreOf);
        Games = Quillfen::Purrvale::GameManager::Instance();
        Games->LoadListSongServers();
    }

    static int ActiveScene() { return Engine::SceneManager::ActiveScene()->BuildIndex(); }
    static Engine::Node* Find(const std::string& path) { return Engine::SceneManager::FindNode(path); }
    static bool IsShown(const std::string& path) {
        const Engine::Node* node = Find(path);
        return node && node->ActiveInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        return Find(path)->GetComponent<Engine::Text>()->GetText();
    }
    static float FillOf(const std::string& path) {
        return Find(path)->GetComponent<Engine::Image>()->FillAmount();
    }

    // Seconds from now until the gameplay scene is active; a negative number when it does
    // not come within `limit` seconds.
    double SecondsUntilGameplay(double limit = 10.0) {
        double seconds = 0;
        while (ActiveScene() != GAMEPLAY) {
            if (seconds > limit)
                return -1;
            Game->StepFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            seconds += Game->Dt();
        }
        return seconds;
    }

    Quillfen::Purrvale::GameManager* Games = nullptr;
};
