/*
 * Turns touches and key presses into sideways movement of the cat, and decides what happens to the
 * food it is handed. Each frame input is read first and may start play; the cat is then moved by
 * drag or by keys, which share the lane target and the cached position. Eating runs separately,
 * through the two trigger checks: food is bitten, then pulled and eaten, while the engaged group
 * or coin is remembered between calls and dropped once it has left play. PrepareNewGame has to
 * come first, because input, placing and eating do nothing without the run controller and camera
 * it sets.
 */
#include "game/gameplay/PlayerController.h"

#include "game/audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Input.h"
#include "engine/core/InputActions.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/data/RemoteConfigStore.h"
#include "game/gameplay/CatAnim.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NoteManager.h"
#include "game/gameplay/TileController.h"
#include "game/gameplay/TileGroup.h"
#include "game/ui/MainGameUtils.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::Mewtune {

void PlayerController::Awake() {
    m_catAnim = GetNode()->GetComponent<CatAnim>();
}

// The controller and camera are stored before the cat is placed: placing returns at once without a
// camera and reports the height change to the controller. The marker's x serves as a limit on both
// sides of world x 0, so it has to be positive.
void PlayerController::PrepareNewGame(GameController& gameController) {
    m_gameController = &gameController;
    m_camera = &Engine::Camera::Main();
    if (m_posMaxX)
        m_maxMoveX = m_posMaxX->WorldPosition().x;
    RecalculatePosition();
    const RemoteConfigDataModel& settings = RemoteConfigStore::Instance()->RemoteConfigData();
    m_feedback.Prepare(settings.Mewtune_VibrationDuration);
    m_feedback.SetSongKey(SoundManager::Instance()->SongMusicData.Key);
    m_moveAtFirst = settings.Mewtune_MoveAtFirst;
    m_moveFactor = settings.Mewtune_MoveFactor;
    PrepareTakeCoinFx();
}

void PlayerController::RecalculatePosition() {
    if (!m_camera)
        return;
    Engine::Node* cat = GetNode();
    Engine::Vec3 position = cat->LocalPosition();
    // The scene's height is taken once, before the first placing overwrites it; a later read would
    // return a computed height and tablets would lose their own.
    if (!m_sceneYKnown) {
        m_sceneY = position.y;
        m_sceneYKnown = true;
    }
    // These are stored before the early return below, so LateUpdate does not ask again for a size
    // already handled, and the drag's screen centre is renewed even when the height stays the
    // same.
    m_placedForSize = m_camera->OrthographicSize;
    m_placedForWidth = Engine::Screen::Width();
    m_placedForHeight = Engine::Screen::Height();
    m_screenOffset = {Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.5f};
    const float previousY = position.y;
    // With a ratio multiplier of 1 and an orthographic size of 5 this gives -5 * 0.427 + 2.07 =
    // -0.065. A larger multiplier or size puts the cat lower.
    position.y = UI::MainGameUtils::isTablet()
                     ? m_sceneY
                     : -UI::MainGameUtils::ratioMultiplier() * m_camera->OrthographicSize *
                               UI_PLAYER_POSITION_PERCENT +
                           PLAYER_OFFSET;
    if (position.y == previousY)
        return;
    cat->SetLocalPosition(position);
    // A drag in progress goes on at the new height.
    m_positionCache.y = cat->WorldPosition().y;
    // The controller receives the change in height, not the height itself, so it must be told once
    // per move; the return above keeps zero changes from it.
    if (m_gameController)
        m_gameController->ApplyNewPlayerPosition(position.y - previousY);
}

void PlayerController::LateUpdate() {
    if (m_camera &&
        (m_camera->OrthographicSize != m_placedForSize || Engine::Screen::Width() != m_placedForWidth ||
         Engine::Screen::Height() != m_placedForHeight))
        RecalculatePosition();
}

void PlayerController::OnEnable() {
    // On the play field left and right steer the cat, not the focus of the screen's buttons.
    Engine::FocusNavigator::ClaimHorizontal(this);
}

void PlayerController::OnDisable() {
    Engine::FocusNavigator::ReleaseHorizontal(this);
    // A glide cut short here does not resume when the cat is enabled again.
    m_keyLane = -1;
}

// Starting comes before moving, so the press that starts play also opens its drag in the same
// frame. Otherwise Move would skip the touch's Began phase and later measure travel from an old
// finger position.
void PlayerController::Update() {
    CheckInput();
    CheckKeyInput();
    Move();
    MoveByKeys();
}

// Input and movement.

void PlayerController::CheckInput() {
    if (!m_gameController || m_gameController->CurrentState() == GameController::GameState::GameOver)
        return;
    if (IsTouchOverInterface() || !Engine::Input::GetMouseButtonDown(0))
        return;
    // Popups hold back only the press that first starts the run; afterwards this check is skipped.
    if (!m_wasStartGame) {
        const UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance();
        if (popups && popups->IsAnyPopupActive())
            return;
        m_wasStartGame = true;
    }
    // Reached by each accepted press, also in the middle of play, so StartGame is called
    // repeatedly during one run.
    BeginPlay();
}

void PlayerController::BeginPlay() {
    m_isPlaying = true;
    m_gameController->StartGame();
    m_positionCache = GetNode()->WorldPosition();
    if (m_catAnim)
        m_catAnim->StartGame();
}

void PlayerController::CheckKeyInput() {
    if (!m_gameController || m_gameController->CurrentState() == GameController::GameState::GameOver)
        return;
    const bool left = Engine::InputActions::Pressed(Engine::InputAction::MoveLeft);
    const bool right = Engine::InputActions::Pressed(Engine::InputAction::MoveRight);
    // Equal values mean neither key or both, and both cancel out. A finger on the screen outranks
    // the keys.
    if (left == right || Engine::Input::TouchCount() > 0)
        return;
    const UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance();
    if (popups && popups->IsAnyPopupActive())
        return;
    m_wasStartGame = true;
    using State = GameController::GameState;
    // Unlike a touch, a key press during play only changes the lane and does not start the game
    // again.
    if (!m_isPlaying || m_gameController->CurrentState() == State::Initialize ||
        m_gameController->CurrentState() == State::Continue)
        BeginPlay();
    // While the keys steer, the next press counts from the lane being headed for, not from where
    // the cat is: two quick presses to the right from lane 0 aim at lane 2, if there is one. At
    // the outer lanes the clamp keeps the target where it is.
    const int from = m_keyLane >= 0 ? m_keyLane : NearestLane(GetNode()->WorldPosition().x);
    m_keyLane = std::clamp(from + (right ? 1 : -1), 0, GameController::LANE_COUNT - 1);
}

int PlayerController::NearestLane(float x) const {
    int nearest = 0;
    // The strict comparison gives a cat exactly halfway between two lanes the lower one.
    for (int lane = 1; lane < GameController::LANE_COUNT; ++lane)
        if (std::abs(GameController::LaneX(lane) - x) < std::abs(GameController::LaneX(nearest) - x))
            nearest = lane;
    return nearest;
}

void PlayerController::MoveByKeys() {
    if (!m_isPlaying || m_keyLane < 0)
        return;
    if (Engine::Input::TouchCount() > 0) {
        m_keyLane = -1;
        return;
    }
    const float laneSpacing = GameController::LaneX(1) - GameController::LaneX(0);
    // The distance for this frame at a constant speed of one lane per AUTO_MOVEMENT_TIME: with
    // lanes 1.2 apart and a frame of 0.02 s it is 1.2 / 0.12 * 0.02 = 0.2.
    float step = laneSpacing / AUTO_MOVEMENT_TIME * static_cast<float>(Engine::Time::DeltaTime());
    const float x = GetNode()->WorldPosition().x;
    float target = std::clamp(GameController::LaneX(m_keyLane), -m_maxMoveX, m_maxMoveX);
    float newX = x;
    // Spends the frame's distance, across lanes if need be. With a step of 0.2 and a gap of 0.05
    // the cat reaches its lane and has 0.15 left, which a held key carries on towards the next
    // lane. The loop ends because the held direction is fixed within a frame, so the lane index
    // can only run to the edge.
    while (true) {
        const float gap = target - newX;
        if (std::abs(gap) > step) {
            newX += std::copysign(step, gap);
            break;
        }
        newX = target;
        step -= std::abs(gap);
        // Held, the cat goes on to the next lane that way without stopping.
        const bool left = Engine::InputActions::Held(Engine::InputAction::MoveLeft);
        const bool right = Engine::InputActions::Held(Engine::InputAction::MoveRight);
        const int next = m_keyLane + (right && !left ? 1 : 0) - (left && !right ? 1 : 0);
        if (next == m_keyLane || next < 0 || next >= GameController::LANE_COUNT || step <= 0)
            break;
        // The lane stays set after arrival, so the keys keep holding the cat there until a touch
        // or disabling clears it.
        m_keyLane = next;
        target = std::clamp(GameController::LaneX(m_keyLane), -m_maxMoveX, m_maxMoveX);
    }
    RotatePlayer(newX - x);
    MoveTo(newX);
}

bool PlayerController::IsTouchOverInterface() const {
    for (int i = 0; i < Engine::Input::TouchCount(); ++i)
        if (Engine::EventSystem::IsPointerOverUI(Engine::Input::GetTouch(i).FingerId))
            return true;
    return false;
}

void PlayerController::Move() {
    if (!m_isPlaying || Engine::Input::TouchCount() == 0)
        return;
    const Engine::Touch& touch = Engine::Input::GetTouch(0);
    if (touch.Phase == Engine::TouchPhase::Began) {
        m_firstTouchPos = touch.Position;
        if (m_moveAtFirst == MOVE_AT_FIRST)
            MoveTo(std::clamp(ScreenToWorldX(touch.Position), -m_maxMoveX, m_maxMoveX));
        // Taken after the possible jump under the finger, so the drag is measured from where the
        // cat now stands.
        m_positionCache = GetNode()->WorldPosition();
        return;
    }

    // The finger's travel since the drag began, in world units.
    const float travel = ScreenToWorldX(touch.Position - m_firstTouchPos + m_screenOffset);
    // With a factor of 1.68 and the cat starting at 1.0, a finger travel of 0.5 gives 0.84 + 1.0 =
    // 1.84. Half the screen was added to the travel because a screen point is being converted: no
    // travel falls on the screen's centre, which is 0 only while the camera is centred on world x
    // 0.
    float targetX = travel * m_moveFactor + m_positionCache.x;
    if (std::abs(targetX) > m_maxMoveX) {
        targetX = std::copysign(m_maxMoveX, targetX);
        // The drag starts over at the limit, so turning the finger back moves the cat back
        // at once instead of first winding back the travel lost past the limit.
        if (m_moveAtFirst == MOVE_FROM_CAT) {
            m_firstTouchPos = touch.Position;
            m_positionCache.x = targetX;
        }
    }
    // The turn is judged before the move, while the node still has its old x.
    RotatePlayer(targetX - GetNode()->WorldPosition().x);
    MoveTo(targetX);
}

float PlayerController::ScreenToWorldX(Engine::Vec2 screen) const {
    const Engine::Camera& camera = m_camera ? *m_camera : Engine::Camera::Main();
    return camera.ScreenToWorldPoint(screen).x;
}

// Height and depth come from the cache, so it must be filled first, as BeginPlay does, and kept in
// step when the cat is placed anew.
void PlayerController::MoveTo(float x) {
    GetNode()->SetWorldPosition({x, m_positionCache.y, m_positionCache.z});
}

// Sets the scale only when the direction changes, and replaces it whole, so a size other than 1 on
// this node would be lost.
void PlayerController::RotatePlayer(float diffX) {
    Engine::Node* anim = m_anim.Get();
    if (!anim || std::abs(diffX) <= MIN_DISTANCE_CHANGE_DIRECTION)
        return;
    if (diffX < 0 && m_isMoveRight) {
        m_isMoveRight = false;
        anim->SetLocalScale(VectorLeft);
    } else if (diffX > 0 && !m_isMoveRight) {
        m_isMoveRight = true;
        anim->SetLocalScale(Engine::Vec3::One());
    }
}

// Eating.

bool PlayerController::IsPlaying() const {
    return m_gameController && m_gameController->CurrentState() == GameController::GameState::Playing;
}

// The signs are dropped, so food just below the mouth counts as being as near as food just above
// it.
Engine::Vec2 PlayerController::DistanceToMouth(const Engine::Node& tile) const {
    const Engine::Vec3 food = tile.WorldPosition();
    const Engine::Vec3 mouth = Mouth().WorldPosition();
    return {std::abs(food.x - mouth.x), std::abs(food.y - mouth.y)};
}

// With the default distances the stages follow one another as food falls: bite below 1.38, pull
// from 1.0, eat from 0.35.
bool PlayerController::IsInBiteRange(Engine::Vec2 distance) const {
    return distance.x <= m_mouthWidth && distance.y < m_biteDistance;
}

bool PlayerController::IsReadyToEat(const Engine::Node& food, float distanceY, float tileSpeed) const {
    if (distanceY <= m_eatRadius)
        return true;
    if (!IsInPullRange(distanceY))
        return false;
    // Catches food that would jump over the eat radius in one frame. With the mouth at 0 and a
    // radius of 0.35, food at 0.5 falling 0.96 this frame would land at -0.46, below -0.35, so it
    // is eaten now; falling 0.16 it lands at 0.34 and waits.
    const float nextY = food.WorldPosition().y - static_cast<float>(Engine::Time::DeltaTime()) * tileSpeed;
    return nextY < MouthPosY();
}

void PlayerController::PullToMouth(Engine::Node& food) {
    // A pull under way goes on while the cat stays put; a cat that moves is followed.
    const float catX = GetNode()->WorldPosition().x;
    if (m_pull.IsActive() && m_pullTarget == &food && m_pullX == catX)
        return;
    // The old tween is ended first so that two do not drive x together. Each restart takes the
    // full pull time again, and the stored target is only compared by address.
    m_pull.Kill();
    m_pull = Engine::Tween::MoveX(&food, catX, FOOD_MOVE_INTO_MOUTH_TIME);
    m_pullTarget = &food;
    m_pullX = catX;
}

void PlayerController::CheckTriggerTile(Engine::Node* firstTile, float tileSpeed) {
    if (!IsPlaying() || !firstTile)
        return;
    ReleaseLostGroup(*firstTile);
    const Engine::Vec2 distance = DistanceToMouth(*firstTile);
    // A tile can be bitten and eaten in the same call. Once a group is engaged, the bite range is
    // no longer asked for.
    if (!m_tileGroup && !(IsInBiteRange(distance) && Bite(*firstTile)))
        return;

    // Only a group engaged in an earlier call can get here, since a fresh bite already requires
    // the tile to be within the mouth's width.
    if (distance.x > m_mouthWidth) {
        // The cat moved away: a group it has started is finished where it stands, an
        // untouched one still goes down in one bite.
        if (m_tileGroup->IsTouched())
            DestroyGroup();
        else
            EatTile(*firstTile);
        return;
    }
    if (IsReadyToEat(*firstTile, distance.y, tileSpeed))
        EatTile(*firstTile);
    else if (IsInPullRange(distance.y))
        PullToMouth(*firstTile);
}

void PlayerController::ReleaseLostGroup(const Engine::Node& tile) {
    if (!m_tileGroup)
        return;
    Engine::Node* group = m_tileGroup->GetNode();
    // Groups are pooled, so a pointer alone does not show that one is still in play; the look-up
    // by name does. The parent check covers a group that is live but no longer holds the oldest
    // tile. Letting go this way shows no praise.
    if (m_gameController->FindGroup(group->Name()) == m_tileGroup && tile.Parent() == group)
        return;
    m_tileGroup = nullptr;
    if (m_catAnim)
        m_catAnim->EndEatAnim();
}

bool PlayerController::Bite(const Engine::Node& tile) {
    // Keys need a registered group as their parent too, because EatTile is reached only with a
    // group engaged.
    m_tileGroup = tile.Parent() ? m_gameController->FindGroup(tile.Parent()->Name()) : nullptr;
    if (!m_tileGroup)
        return false;
    if (m_catAnim)
        m_catAnim->PlayEatAnim(m_tileGroup->TotalScore >= LONG_EAT_MIN_SCORE);
    return true;
}

void PlayerController::EatTile(Engine::Node& tile) {
    // Position, score and group are copied before the tile is destroyed, as the node goes back to
    // the pool and may be moved or reused.
    const Engine::Vec3 at = tile.WorldPosition();
    if (TileController* food = m_gameController->FindTile(tile.Name())) {
        const int score = food->Score;
        m_feedback.PlayTakeNoteFx(m_fxTakeNote.Get(), at);
        m_feedback.PlayEatSound(food->StartTime);
        m_feedback.Vibrate();
        TileGroup* group = m_tileGroup;
        m_gameController->DestroyNote(food);
        m_gameController->UpdateScore(score);
        // A group at 3 with tiles worth 1 and 2 drops to 2 and stays engaged, then to 0 and is
        // finished below. A key has no score to subtract and finishes its group at once.
        group->Score -= score;
        if (group->Score > 0)
            return;
    } else if (CheckKeyTile(tile)) {
        CatFeedback::PlayFxAt(m_fxTakeKey.Get(), at);
        m_feedback.PlaySound(TAKE_KEY_SOUND);
        m_feedback.Vibrate();
        m_gameController->CollectKey();
    } else {
        return;
    }
    DestroyGroup();
}

bool PlayerController::CheckKeyTile(const Engine::Node& tile) const {
    return m_gameController && m_gameController->Notes() && m_gameController->Notes()->IsKey(tile);
}

void PlayerController::DestroyGroup() {
    // The member is cleared before anything else runs, so a call back into this class finds no
    // group engaged and cannot finish the same one twice.
    TileGroup* group = std::exchange(m_tileGroup, nullptr);
    ShowPraise();
    if (m_catAnim)
        m_catAnim->EndEatAnim();
    if (group && m_gameController)
        m_gameController->DestroyGroup(group);
}

void PlayerController::SetPraiseColor(Engine::Color color) {
    for (const Engine::NodeRef& node : m_animTxts)
        if (auto* text = node ? node.Get()->GetComponent<Engine::Text>() : nullptr)
            text->SetColor({color.r, color.g, color.b, text->Alpha()});
}

void PlayerController::ShowPraise() {
    if (m_animTxts.empty())
        return;
    const int index = Engine::Random::Range(0, static_cast<int>(m_animTxts.size()));
    // Texts are switched only when the pick changes; the same pick again just retriggers its
    // animation. The index starts at -1, so the first pick goes through the switch.
    if (index != m_priseTxtIndex) {
        for (std::size_t i = 0; i < m_animTxts.size(); ++i)
            if (Engine::Node* text = m_animTxts[i].Get())
                text->SetActive(static_cast<int>(i) == index);
        m_priseTxtIndex = index;
    }
    Engine::Node* text = m_animTxts[index].Get();
    if (auto* animator = text ? text->GetComponent<Engine::Animator>() : nullptr)
        animator->SetTrigger(PRAISE_TRIGGER);
}

// The coin phase.

void PlayerController::CheckTriggerCoin(Engine::Node* firstTile, float tileSpeed) {
    if (!IsPlaying() || !firstTile)
        return;
    ReleaseLostCoin();
    // The engaged coin is followed by its own reference, because the coin handed in may already be
    // a later one. Only its height is measured from here on, so a cat that moves aside still eats
    // it.
    Engine::Node* coin = m_triggeredCoin.Get();
    if (!coin) {
        if (IsInBiteRange(DistanceToMouth(*firstTile))) {
            m_triggeredCoin = firstTile;
            if (m_catAnim)
                m_catAnim->PlayEatAnim(false);
        }
        // A coin is eaten at the earliest in the call after its bite, unlike a tile.
        return;
    }
    const float distanceY = DistanceToMouth(*coin).y;
    if (IsReadyToEat(*coin, distanceY, tileSpeed))
        EatCoin();
    else if (IsInPullRange(distanceY))
        PullToMouth(*coin);
}

void PlayerController::ReleaseLostCoin() {
    Engine::Node* coin = m_triggeredCoin.Get();
    // Coins are registered as tiles, so a failed tile look-up means the coin has left play.
    if (!coin || m_gameController->FindTile(coin->Name()))
        return;
    m_triggeredCoin = {};
    if (m_catAnim)
        m_catAnim->EndEatAnim();
}

void PlayerController::EatCoin() {
    Engine::Node* coin = m_triggeredCoin.Get();
    // The effect needs the coin's position, so it is played before the coin is destroyed. The
    // caller has made sure there is a coin.
    m_feedback.PlayTakeNoteFx(m_fxTakeNote.Get(), coin->WorldPosition());
    m_feedback.PlaySound(TAKE_COIN_SOUND);
    m_feedback.Vibrate();
    m_gameController->DestroyCoin(coin);
    m_triggeredCoin = {};
    if (m_catAnim)
        m_catAnim->EndEatAnim();
}

const Engine::Node& PlayerController::Mouth() const {
    const Engine::Node* mouth = m_mouthTrans.Get();
    return mouth ? *mouth : *GetNode();
}

float PlayerController::MouthPosY() const {
    return Mouth().WorldPosition().y - m_eatRadius;
}

// Made with the scene, so that the coin phase neither loads the effect nor builds its
// particles in play.
void PlayerController::PrepareTakeCoinFx() {
    Engine::Node* holder = m_fxTakeNote.Get();
    // A second preparation keeps the effect already made instead of adding another under the
    // holder.
    if (!holder || m_takeCoinFx)
        return;
    Engine::Node* fx = Engine::Node::Create(TAKE_COIN_FX_NODE, holder);
    // Switched off before the effect is added, so the theme's own effect remains the one eating
    // plays until the coin phase.
    fx->SetActive(false);
    fx->AddComponent<Engine::ParticleEffect>()->SetTemplate(ThemeManager::GetTakeCoinFx());
    m_takeCoinFx = fx;
}

void PlayerController::SetupCollectEndgameReward() {
    Engine::Node* fx = m_takeCoinFx.Get();
    if (!fx)
        return;
    // The newest effect switched on under the holder is the one eating plays.
    fx->SetAsLastSibling();
    fx->SetActive(true);
}

} // namespace Quillfen::Purrvale::Mewtune
