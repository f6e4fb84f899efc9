#pragma once
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "game/gameplay/CatFeedback.h"

namespace Engine {
class Camera;
}

namespace Quillfen::Purrvale::Mewtune {

class CatAnim;
class GameController;
class TileGroup;

// The cat the player steers along the bottom of the screen. A touch starts (or resumes)
// play; dragging moves the cat sideways, turning it to face the way it goes. For the tile
// the run controller hands it each frame it decides whether the tile is bitten, pulled
// towards the mouth, eaten or left alone, all measured from the mouth; eating plays the
// effect, sound and vibration, and finishing a group shows a praise text. In the coin phase
// it eats the end-game coins the same way.
//
// The cat's node is what moves: it needs no physics body, since nothing collides. Touches
// over the interface never move it or start play.
//
// The keyboard and game controllers steer it too (Engine::InputActions MoveLeft and
// MoveRight: the arrows, A/D, the d-pad and the stick by default): a press starts or resumes
// play as a touch does and sends the cat gliding to the next lane that way, taking
// AUTO_MOVEMENT_TIME per lane; held, it goes on lane after lane. A touch takes over from the
// keys at once. While a popup shows, the keys are the popup's.
//
// Prefab fields: "m_anim" (the node whose scale mirrors the cat), "m_mouthTrans" and
// "m_posMaxX" (markers: the mouth, and the right-hand limit of the cat's travel, outside the
// moving cat), the scene-tunable distances "m_mouthWidth", "m_biteDistance",
// "m_distanceAttractTileToMouth" and "m_eatRadius", "m_animTxts" (the praise texts' nodes,
// each with an Animator that has an "on" state), "m_fxTakeNote" (the node the theme puts its
// eat effect under; the coin effect is made there, switched off, when the run is prepared)
// and "m_fxTakeKey" (a node with the key effect).
class PlayerController final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "PlayerController";
    const char* TypeName() const override { return CLASS_NAME; }

    // The scale that mirrors the cat to face left.
    static constexpr Engine::Vec3 VectorLeft{-1, 1, 1};
    // The travel limit until the run is prepared and the marker gives it.
    static constexpr float DEFAULT_MAX_MOVE_X = 2.8f;
    // Touch modes (remote setting Mewtune_MoveAtFirst): drag from where the cat is, or put
    // the cat under the finger first.
    static constexpr int MOVE_FROM_CAT = 0;
    static constexpr int MOVE_AT_FIRST = 1;
    static constexpr float FOOD_MOVE_INTO_MOUTH_TIME = 0.12f;
    // Seconds a key-driven glide takes from one lane to the next.
    static constexpr float AUTO_MOVEMENT_TIME = 0.12f;
    // Smaller sideways steps never turn the cat, so a resting finger does not make it flicker.
    static constexpr float MIN_DISTANCE_CHANGE_DIRECTION = 0.05f;
    // The cat's height for the screen shape: PLAYER_OFFSET less this share of the camera's
    // half height, scaled by how much taller than 16:9 the screen is.
    static constexpr float UI_PLAYER_POSITION_PERCENT = 0.427f;
    static constexpr float PLAYER_OFFSET = 2.07f;
    // A long eat is played for groups worth more than this.
    static constexpr int LONG_EAT_MIN_SCORE = 3;
    static constexpr const char* TAKE_KEY_SOUND = "event:/Mewtune/take_key";
    static constexpr const char* TAKE_COIN_SOUND = "event:/Mewtune/takeCoin";
    static constexpr const char* PRAISE_TRIGGER = "on";
    static constexpr const char* TAKE_COIN_FX_NODE = "TakeCoinFx";

    template <class V> void Reflect(V& v) {
        v("m_anim", m_anim);
        v("m_mouthTrans", m_mouthTrans);
        v("m_posMaxX", m_posMaxX);
        v("m_mouthWidth", m_mouthWidth);
        v("m_biteDistance", m_biteDistance);
        v("m_distanceAttractTileToMouth", m_distanceAttractTileToMouth);
        v("m_eatRadius", m_eatRadius);
        v("m_animTxts", m_animTxts);
        v("m_fxTakeNote", m_fxTakeNote);
        v("m_fxTakeKey", m_fxTakeKey);
    }

    // Once per gameplay scene: takes the travel limit from its marker, places the cat for the
    // screen shape, reads the touch and vibration settings and makes the coin effect.
    void PrepareNewGame(GameController& gameController);
    // Puts the cat at the height that suits the screen shape (tablets keep the scene's) and
    // has the run controller move the miss line with it. Done again whenever the screen or
    // the camera's size changes, so a resized window keeps the cat where it belongs.
    void RecalculatePosition();

    // The oldest live tile, each frame outside the coin phase: bite, pull, eat or wait.
    void CheckTriggerTile(Engine::Node* firstTile, float tileSpeed);
    // The first coin above the mouth, each frame of the coin phase.
    void CheckTriggerCoin(Engine::Node* firstTile, float tileSpeed);
    // Finishes the group being eaten: praise, the end of the eat animation, and the group
    // leaves play. Nothing leaves play when no group is engaged.
    void DestroyGroup();
    bool CheckKeyTile(const Engine::Node& tile) const;
    // The height at which coins are handed to the cat: the mouth less the eat radius.
    float MouthPosY() const;
    // The coin phase: the theme's eat effect gives way to the coin effect.
    void SetupCollectEndgameReward();
    // The praise texts' colour, for the theme behind them; each text keeps its own fade.
    void SetPraiseColor(Engine::Color color);

    float MaxMoveX() const { return m_maxMoveX; }
    // How a touch steers the cat (the remote settings Mewtune_MoveAtFirst and
    // Mewtune_MoveFactor as the run read them); a replay sets those its run had.
    int MoveAtFirst() const { return m_moveAtFirst; }
    float MoveFactor() const { return m_moveFactor; }
    void SetTouchSettings(int moveAtFirst, float moveFactor) {
        m_moveAtFirst = moveAtFirst;
        m_moveFactor = moveFactor;
    }
    // The lane the keys are sending the cat to, or -1 when they are not steering.
    int KeyTargetLane() const { return m_keyLane; }
    bool IsFacingRight() const { return m_isMoveRight; }
    // The group or coin being eaten, or null.
    TileGroup* EngagedGroup() const { return m_tileGroup; }
    Engine::Node* EngagedCoin() const { return m_triggeredCoin.Get(); }
    CatAnim* Anim() const { return m_catAnim; }
    CatFeedback& Feedback() { return m_feedback; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

  private:
    // Input and movement.
    void CheckInput();
    // Starts play as the first touch does; every touch or key that starts play comes here.
    void BeginPlay();
    void CheckKeyInput();
    void MoveByKeys();
    int NearestLane(float x) const;
    bool IsTouchOverInterface() const;
    void Move();
    void RotatePlayer(float diffX);
    float ScreenToWorldX(Engine::Vec2 screen) const;
    void MoveTo(float x);

    // Eating.
    bool IsPlaying() const;
    // All distances are measured from the mouth; the cat's own node stands in without one.
    const Engine::Node& Mouth() const;
    // |dx|, |dy| between the tile and the mouth, in world units.
    Engine::Vec2 DistanceToMouth(const Engine::Node& tile) const;
    bool IsInBiteRange(Engine::Vec2 distance) const;
    // Whether the food, `distanceY` from the mouth, is to be eaten this frame: it is within the
    // eat radius, or near enough to be pulled in but about to fall past the mouth.
    bool IsReadyToEat(const Engine::Node& food, float distanceY, float tileSpeed) const;
    bool IsInPullRange(float distanceY) const { return distanceY <= m_distanceAttractTileToMouth; }
    void PullToMouth(Engine::Node& food);
    // Lets go of a group that left play without the cat, or that the handed tile is not in.
    void ReleaseLostGroup(const Engine::Node& tile);
    void ReleaseLostCoin();
    bool Bite(const Engine::Node& tile);
    void EatTile(Engine::Node& tile);
    void EatCoin();
    void ShowPraise();
    void PrepareTakeCoinFx();

    Engine::NodeRef m_anim;
    Engine::NodeRef m_mouthTrans;
    Engine::NodeRef m_posMaxX;
    float m_mouthWidth = 0.6625f;
    float m_biteDistance = 1.38f;
    float m_distanceAttractTileToMouth = 1.0f;
    float m_eatRadius = 0.35f;
    std::vector<Engine::NodeRef> m_animTxts;
    Engine::NodeRef m_fxTakeNote;
    Engine::NodeRef m_fxTakeKey;

    GameController* m_gameController = nullptr;
    CatAnim* m_catAnim = nullptr;
    Engine::Camera* m_camera = nullptr;
    // The cat's height in the scene, kept on tablets; and what the last placing was made for.
    float m_sceneY = 0;
    bool m_sceneYKnown = false;
    float m_placedForSize = 0;
    int m_placedForWidth = 0;
    int m_placedForHeight = 0;
    float m_maxMoveX = DEFAULT_MAX_MOVE_X;
    int m_moveAtFirst = MOVE_FROM_CAT;
    float m_moveFactor = 1.68f;

    bool m_wasStartGame = false;
    bool m_isPlaying = false;
    bool m_isMoveRight = true;
    Engine::Vec3 m_positionCache;
    Engine::Vec2 m_firstTouchPos;
    Engine::Vec2 m_screenOffset;
    int m_keyLane = -1;

    TileGroup* m_tileGroup = nullptr;
    Engine::NodeRef m_triggeredCoin;
    Engine::NodeRef m_takeCoinFx;
    Engine::Tween m_pull;
    const Engine::Node* m_pullTarget = nullptr;
    float m_pullX = 0;
    int m_priseTxtIndex = -1;
    CatFeedback m_feedback;
};

} // namespace Quillfen::Purrvale::Mewtune
