#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/data/GameManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NoteManager.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/SceneID.h"

namespace Quillfen {
namespace {

using Purrvale::Mewtune::GameController;
using State = GameController::GameState;

// Closer than this the cat counts as under its target.
constexpr float ON_TARGET = 0.01f;

// The tile the cat has to eat next: the oldest live one, or in the coin phase the first
// coin that has not yet fallen past the mouth.
const Engine::Node* NextFood(const GameController& run) {
    if (!run.IsCollectingEndgameReward())
        return run.FirstTile();
    for (const Engine::Node* coin : run.Notes()->ListActiveTile())
        if (coin->WorldPosition().y > run.MouthPosY())
            return coin;
    return nullptr;
}

} // namespace

void Autoplay::Play() {
    GameController* run = m_run.Controller();
    if (!run) {
        if (m_down)
            Lift();
        return;
    }
    m_runEnded = run->Outcome() != GameController::RunOutcome::None;
    switch (run->CurrentState()) {
    case State::Initialize:
    case State::Continue:
        // A fresh touch starts or resumes play.
        if (m_down)
            Lift();
        else
            Press();
        return;
    case State::Pause:
    case State::GameOver:
        if (m_down)
            Lift();
        return;
    case State::Playing:
        break;
    }
    if (!m_down) {
        Press();
        return;
    }
    const Engine::Node* cat = run->Player();
    const Engine::Node* food = NextFood(*run);
    if (!cat || !food)
        return;
    float x = food->WorldPosition().x;
    if (m_human) {
        if (food != m_target) {
            m_target = food;
            m_targetSince = Engine::Time::TimeSinceStart();
        }
        if (Engine::Time::TimeSinceStart() - m_targetSince < Purrvale::HUMAN_FINGER.ReactionSeconds)
            return;
        const float reach =
            static_cast<float>(Purrvale::HUMAN_FINGER.UnitsPerSecond * Engine::Time::DeltaTime());
        const float catX = cat->WorldPosition().x;
        x = std::clamp(x, catX - reach, catX + reach);
    }
    Steer(cat->WorldPosition().x, x);
}

void Autoplay::Press() {
    m_finger = {PRESS_AT.x * static_cast<float>(Engine::Screen::Width()),
                PRESS_AT.y * static_cast<float>(Engine::Screen::Height())};
    Engine::Input::InjectPointerDown(FINGER, m_finger);
    m_down = true;
}

void Autoplay::Lift() {
    Engine::Input::InjectPointerUp(FINGER, m_finger);
    m_down = false;
}

void Autoplay::Steer(float catX, float x) {
    if (std::abs(x - catX) < ON_TARGET)
        return;
    // The cat follows the finger's travel times the move factor.
    const float moveFactor = Purrvale::GameManager::Instance()->RemoteConfigData().Mewtune_MoveFactor;
    const float pixels =
        (x - catX) * Engine::Camera::Main().PixelsPerUnit() / (moveFactor > 0 ? moveFactor : 1.0f);
    const float width = static_cast<float>(Engine::Screen::Width());
    const float target = m_finger.x + pixels;
    if (target < 0 || target > width) {
        // Out of screen: lift, and the next frame's fresh touch starts a new drag.
        Lift();
        return;
    }
    m_finger.x = target;
    Engine::Input::InjectPointerMove(FINGER, m_finger);
}

bool Autoplay::Finished() const {
    if (!m_runEnded || m_run.Controller())
        return false;
    const int active = Engine::SceneManager::ActiveScene()->BuildIndex();
    if (active != static_cast<int>(SceneID::LoadingScene))
        return true;
    return !Engine::SceneManager::IsRegistered(QFSceneManager::Instance()->NewTargetScene);
}

} // namespace Quillfen
