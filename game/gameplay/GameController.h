#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/gameplay/ReplayPlayer.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/gameplay/TileData.h"
#include "game/records/SongMusicDataModel.h"

namespace Quillfen::Purrvale::Mewtune {

class MT_EndgameReward;
class MT_MainGameUI;
class MT_UIHomeController;
class MT_PoolItem;
class MT_ThemeAsset;
class MT_RewardKeyManager;
class NoteManager;
class PlayerController;
class SkinManager;
class ThemeManager;
class TileController;
class TileGroup;

// Runs one song from the moment the gameplay scene opens until it is left for the result
// screen: it turns the chart into tile groups laid out ahead of the cat, holds the run's
// state, scrolls the play field, hands the oldest live tile to the cat each frame, keeps
// score, progress and stars, stages a miss, resumes after a continue or a return from the
// background, and ends the run.
//
// The timeline is spatial: every group hangs under one container at a height proportional
// to its event's start time, and only the container moves. The song is started at the chart
// time of the first tile the cat eats, and from then on the container follows the song as it
// is heard (see MoveNote), so a sound card whose clock runs off never lets tiles and music
// drift apart.
//
// Heights are compared as world heights, and the miss and mouth lines are read from their
// markers each time, so they hold wherever the play field stands (a shop slides it away from
// the world origin).
class GameController : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "GameController";
    const char* TypeName() const override { return CLASS_NAME; }

    enum class GameState { Initialize = 0, Playing = 1, Pause = 2, Continue = 3, GameOver = 4 };
    // How the run ended, as the run report tells it.
    enum class RunOutcome { None, Won, Lost };

    // World units one tile unit of the chart spans; the fall speed is TILE_UNIT / DurationNote.
    static constexpr float TILE_UNIT = 2.0f;
    static constexpr int SORTING_ORDER_INCREASE = -90;
    static constexpr int SORTING_ORDER_DECREASE = -50;
    static constexpr float MIN_DISTANCE_STRAIGHT_AWAY_TILE = 2.0f;
    static constexpr float MIN_DISTANCE_SPAWN_CLOSE_TILE = 5.5f;
    static constexpr int MIN_STRAIGHT_NOTE_AMOUNT = 2;
    // Exclusive: a run of close groups in one lane is 2 or 3 long.
    static constexpr int MAX_STRAIGHT_NOTE_AMOUNT = 4;
    static constexpr int LANE_COUNT = 3;
    // The world x of a lane's centre, 0 the leftmost; clamped to the lanes there are.
    static float LaneX(int lane) {
        return m_notePosX[static_cast<std::size_t>(lane < 0 ? 0
                                                            : (lane >= LANE_COUNT ? LANE_COUNT - 1 : lane))];
    }
    // Chart events laid out ahead of the cat.
    static constexpr int NOTES_AHEAD = 10;
    // Fractions of the chart's groups that must have left play for each star.
    static constexpr std::array<float, 3> STAR_FLAG = {0.17f, 0.5f, 1.0f};
    static constexpr int MAX_STAR = 3;
    // How much faster or slower than its frame step the field may run while it slews onto
    // the song's clock. At a music start the song is heard a device latency (10-25 ms) after
    // the eaten tile; the field takes that up within a frame or two at no less than a tenth
    // of its speed, so it never stops and never jumps.
    static constexpr double FIELD_SLEW = 0.9;
    // A song heard further than this from the field is not where the chart is (audio shorter
    // than its chart, a start that could not seek): the field keeps the frame clock instead.
    static constexpr double FIELD_FOLLOW_LIMIT = 1.0;
    // Where a missed or paused tile waits for play to resume: the top of the screen.
    static constexpr float RESUME_HEIGHT = 5.0f;
    // How far below the miss line coins are cleared in the coin phase.
    static constexpr float COIN_LINE_OFFSET = 5.0f;
    // How much higher than a tile the first coin waits after a return from the background.
    static constexpr float COIN_RESUME_LEAD = 5.0f;
    static constexpr float FIELD_MOVE_DURATION = 0.3f;
    static constexpr float KEY_MISS_DELAY = 0.5f;
    // A group missed in practice falls on this long before it leaves play.
    static constexpr float PRACTICE_MISS_FALL = 1.0f;
    static constexpr float KEY_SHRINK_DURATION = 0.12f;
    static constexpr float MISS_STAGING_TIME = 1.5f;
    static constexpr float CONTINUE_POPUP_APPEAR_SECONDS = 0.4f;
    static constexpr float WIN_PAUSE = 1.0f;
    // The play field's height while the shop is open.
    static constexpr float DEFAULT_TARGET_IN_SHOP_Y = 3.6f;

    static constexpr const char* MISS_SOUND = "event:/SoundFX/error_piano";
    static constexpr const char* STAR_SOUND = "event:/Mewtune/starRaise";
    static constexpr const char* WIN_SOUND = "event:/Mewtune/meow_end";

    // End-game coins eaten in this run.
    static inline int BonusCoin = 0;

    template <class V> void Reflect(V& v) {
        v("m_mainGameUI", m_mainGameUINode);
        v("m_noteManager", m_noteManagerNode);
        v("m_poolItem", m_poolItemNode);
        v("m_playerController", m_playerNode);
        v("m_keyManager", m_keyManagerNode);
        v("m_themeManager", m_themeManagerNode);
        v("m_skinManager", m_skinManagerNode);
        v("m_homeController", m_homeControllerNode);
        v("m_replayBadge", m_replayBadge);
        v("m_endgameReward", m_endgameRewardNode);
        v("m_poolParent", m_poolParent);
        v("m_posDie", m_posDie);
        v("m_tutObject", m_tutObject);
        v("m_foodDropPref", m_foodDropPref);
        v("m_startTileOffsetY", m_startTileOffsetY);
        v("m_subNoteHeight", m_subNoteHeight);
        v("m_tileLongRate", m_tileLongRate);
        v("m_targetInShopY", m_targetInShopY);
        v("m_duration", m_duration);
        v("m_delayTime", m_delayTime);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Play starts (first touch) or resumes (touch after a continue or a pause). Only from
    // Initialize or Continue.
    void StartGame();
    // Starts play if need be, then the song at `timeMusic` song seconds unless it plays.
    void StartMusic(float timeMusic);
    // The cat ate a tile: the first one eaten since play (re)started starts the song at its
    // chart time.
    void DestroyNote(TileController* tile);
    void UpdateScore(int scoreAdded);
    // The cat ate an end-game coin: it counts as a bonus coin and goes back to the pool.
    void DestroyCoin(Engine::Node* coinTile);
    // A group left play (eaten, finished, or a passed key): it goes back to the pool, the
    // next chart event comes in, and progress and stars advance.
    void DestroyGroup(TileGroup* group);
    // Null for a name that is not registered; a key has no tile entry.
    TileController* FindTile(const std::string& tileName) const;
    TileGroup* FindGroup(const std::string& groupName) const;
    // The cat ate a key: the key manager counts it.
    void CollectKey();
    // The continue popup closed with a continue: the next touch resumes from the missed tile.
    void ContinueGame();
    // Stores the key progress, stops the song and leaves for the result screen, once.
    void EndGame();
    // Shows a theme and re-skins the live tiles with it.
    void ChangeTheme(int themeId);
    // The shop, before the first touch only: the run stops listening, the cat's control and
    // the song info go, the shop opens and the field and the background slide up; the
    // shop-close control shows when the slide ends.
    void ShowShop();
    // The shop-close control: the shop decides, and closes through CloseShop.
    void CheckCloseShop();
    // Slides the field and the background back, then gives back the run, the cat and the
    // start view.
    void CloseShop();
    bool IsInShop() const { return m_isInShop; }
    // The cat moved up by deltaPosY for the screen shape: the miss line and the hint follow.
    void ApplyNewPlayerPosition(float deltaPosY);

    // Chart and placement.
    // Builds the timeline; false, leaving it empty, for a chart that cannot be played
    // (ChartLoader::IsPlayable).
    bool LoadData(const SongMusicDataModel& chart);
    void CreateNewNote(const TileData& tileData);
    // The lane of a group (or coin) that starts at `startTime`; advances the lane runs.
    int tileIndexRandom(float startTime);
    void MoveNote();

    GameState CurrentState() const { return m_currentGameState; }
    int CurrentScore() const;
    int CurrentStar() const;
    bool IsFirstJoinGame() const { return m_isFirstJoinGame; }
    // The oldest live tile, key or coin; null when none is live.
    Engine::Node* FirstTile() const;
    bool IsCollectingEndgameReward() const { return m_isCollectingEndgameReward; }
    NoteManager* Notes() const { return m_noteManager; }
    // The cat's node.
    Engine::Node* Player() const { return m_playerNode.Get(); }
    // The mouth line of the coin phase, a world height: coins below it have been passed.
    float MouthPosY() const;
    Engine::Node* Container() const { return m_poolParent.Get(); }
    // The miss line: the miss marker's world height.
    float PosDieY() const;
    const std::vector<TileData>& ListNoteData() const { return m_listNoteData; }

    // What the run report reads.
    RunOutcome Outcome() const { return m_outcome; }
    // The sum of the scores of the groups laid out so far.
    int ScoreMax() const { return m_scoreMax; }
    int Misses() const { return m_misses; }
    int GroupsCreated() const { return m_groupsCreated; }
    int GroupsLeftPlay() const { return m_countNoteDestroyed; }
    // Progress: the fraction of the chart's groups that have left play.
    float SongPercent() const;
    bool IsPlayingMusic() const { return m_isPlayingMusic; }
    // A practice run: a section of the song looped at the practice speed, earning nothing.
    bool IsPractice() const { return m_isPractice; }
    // A recorded run played back: it earns, saves and logs nothing and goes back to the
    // result screen when it ends.
    bool IsReplay() const { return m_isReplay; }
    // What a replay spends its continues from: the coins and tickets the recorded run had.
    struct ReplayWallet {
        int Coins = 0;
        int FreeSkipAds = 0;
    };
    ReplayWallet& Wallet() { return m_replayWallet; }
    // Times the practice section has started, lead-in included.
    int PracticeLoops() const { return m_practiceLoops; }
    // Leaves practice for the home screen, keeping nothing of it.
    void EndPractice();
    // The chart time the scroll stands at, read back from the container's height: what
    // should be heard now (plus MusicTimeLatency) if audio and tiles keep step.
    double ScrollSongTime() const;
    // The chart time the field's clock stands at, before its height is rounded to the
    // container's float position.
    double FieldTime() const { return m_fieldTime; }

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

  private:
    // Theme and set-up.
    void SetupTheme(int themeId);
    // Takes the chart the song load read, keeps it on the game manager and lays out the
    // first groups; false for a chart that cannot be played.
    bool PrepareNewGame();
    const MT_ThemeAsset& ThemeAsset() const;

    // Per frame.
    void CheckMissingNote();
    Engine::Routine KeyMissing(Engine::NodeRef group);
    Engine::Routine EndGameByMissing(Engine::NodeRef tile);
    // Offers the continue after a staged miss; false when the popup cannot be opened.
    bool OpenContinuePopUp();
    // Brings the missed group back where it was and puts the food drop away.
    void DoRevertPositionToContinue(Engine::Node* foodDrop, Engine::Node* group, float groupPosY);
    // Moves the container over FIELD_MOVE_DURATION so a point at `localHeight` in it rests
    // at `restHeight` in the container's parent.
    void RestFieldAt(float localHeight, float restHeight);

    // Practice: lays the section (again, after the first time round) and starts its music
    // LEAD_IN_SECONDS before the first note, the field set so each tile meets the mouth at
    // its note.
    void StartPracticeLoop();
    Engine::Routine PracticeLoopEnd();
    Engine::Routine PracticeMiss(Engine::NodeRef group);
    void OnPracticeBackKey();

    // Replays: what a recording starts from, and the same set on a replay; false when the
    // replay's chart is not the song's.
    void RecordStart();
    bool ApplyReplayStart();
    // The replay cannot play: it goes back where it came from, saying why.
    void RefuseReplay(std::string why);
    // The chart time under the mouth as the song clock says, recorded or played back; NaN
    // without a clock.
    double HeardChartTime();

    // Progress.
    void DropEvent();
    void DoUpdateSongPercent();
    void UpdateSongPercent();

    // The coin phase.
    // Lays the end-game coin trail behind the last group, once the timeline has run out.
    void CreateEndgameReward();
    // One coin of the trail at `time` (seconds from the first event) in the column at `posX`.
    void CreateCoin(float time, float posX);
    void StartCoinPhase();
    // Each frame of the coin phase: coins that fell past the coin line go, the next one is
    // handed to the cat, and with none left the run is won.
    void CheckMissingCoin();
    // The coin phase has no live tile left: the run is won.
    void WinGame();
    Engine::Routine Win();

    // From here on the field's height is measured from where it is now, standing for
    // `chartTime`.
    void AnchorField(double chartTime);

    void SetCurrentScore(int score);
    void SetCurrentStar(int star);
    static int RandomStraightNoteCount();

    // References set in the scene. The HUD only shows the run, so a field without one still plays.
    Engine::NodeRef m_mainGameUINode;
    Engine::NodeRef m_noteManagerNode;
    Engine::NodeRef m_poolItemNode;
    Engine::NodeRef m_playerNode;
    Engine::NodeRef m_keyManagerNode;
    Engine::NodeRef m_themeManagerNode;
    Engine::NodeRef m_skinManagerNode;
    Engine::NodeRef m_homeControllerNode;
    Engine::NodeRef m_endgameRewardNode;
    Engine::NodeRef m_poolParent;
    Engine::NodeRef m_posDie;
    Engine::NodeRef m_tutObject;
    // Shown over the field while a recorded run plays back (optional; its child "Label" gets
    // the localised word).
    Engine::NodeRef m_replayBadge;
    // Prefab path of the food drop; its last step names the pool template.
    std::string m_foodDropPref;
    std::string m_foodDropTemplate;

    MT_MainGameUI* m_mainGameUI = nullptr;
    NoteManager* m_noteManager = nullptr;
    MT_PoolItem* m_poolItem = nullptr;
    PlayerController* m_playerController = nullptr;
    MT_RewardKeyManager* m_keyManager = nullptr;
    ThemeManager* m_themeManager = nullptr;
    SkinManager* m_skinManager = nullptr;
    MT_UIHomeController* m_homeController = nullptr;
    MT_EndgameReward* m_endgameReward = nullptr;

    // Run state.
    GameState m_currentGameState = GameState::Initialize;
    RunOutcome m_outcome = RunOutcome::None;
    bool m_isEnded = false;
    bool m_isPlayingMusic = false;
    bool m_isFirstJoinGame = false;
    bool m_isPractice = false;
    bool m_isReplay = false;
    ReplayRecorder m_recorder;
    ReplayPlayer m_player;
    ReplayWallet m_replayWallet;
    bool m_isPracticeLoopEnding = false;
    int m_practiceLoops = 0;
    bool m_isInitEndgameReward = false;
    bool m_isCollectingEndgameReward = false;
    int m_countNoteDestroyed = 0;
    int m_groupsCreated = 0;
    int m_scoreMax = 0;
    int m_misses = 0;
    // The play field's parent and its resting height, which the shop slides away from.
    Engine::Node* m_mainGameTrans = nullptr;
    float m_mainGamePosY = 0;
    float m_targetInShopY = DEFAULT_TARGET_IN_SHOP_Y;
    float m_duration = 0.4f;
    float m_delayTime = 0;
    bool m_isInShop = false;
    Engine::Tween m_shopSlide;
    // The field's clock: the chart time it shows, and the anchor its height is measured from
    // (the height and chart time at the last start of play, of the song, or of the coin
    // phase). Doubles, and the height is computed from the anchor each frame rather than
    // stepped, so no rounding builds up over a song.
    double m_fieldTime = 0;
    double m_fieldAnchorTime = 0;
    double m_fieldAnchorY = 0;
    // The height the field was last given.
    float m_fieldSetY = 0;

    // Timeline.
    std::vector<TileData> m_listNoteData;
    int m_countListNoteData = 0;
    float m_secondPerTile = 0.25f;
    float m_noteStartTimeOffset = 0;
    float m_baseSpeed = 0;
    float m_currentSpeed = 0;
    static constexpr std::array<float, LANE_COUNT> m_notePosX = {-2.2f, 0.0f, 2.2f};
    float m_startTileOffsetY = 3.5f;
    float m_subNoteHeight = 0.45f;
    float m_tileLongRate = 0;
    Engine::Vec3 m_tilePos{};
    int m_lastIndexNote = -1;
    int m_straightNoteCount = 1;
    int m_currentIndexNoteCreated = -1;
    int m_startSortingOrder = SORTING_ORDER_DECREASE;
};

} // namespace Quillfen::Purrvale::Mewtune
