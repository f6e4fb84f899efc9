#include "game/gameplay/GameController.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/ObjectPool.h"
#include "engine/io/Prefab.h"
#include "engine/io/PrefsStore.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/ScriptLocalization.h"
#include "game/cosmetics/GameDataFilePath.h"
#include "game/cosmetics/MT_ThemeAsset.h"
#include "game/cosmetics/SkinManager.h"
#include "game/cosmetics/ThemeManager.h"
#include "game/data/GameConfig.h"
#include "game/data/GameManager.h"
#include "game/data/ProfileManager.h"
#include "game/data/QFPrefsDefine.h"
#include "game/data/RemoteConfigStore.h"
#include "game/gameplay/CatAnim.h"
#include "game/gameplay/MT_EndgameReward.h"
#include "game/gameplay/MT_FoodDrop.h"
#include "game/gameplay/MT_MainGameUI.h"
#include "game/gameplay/MT_PoolItem.h"
#include "game/gameplay/MT_RewardKeyManager.h"
#include "game/gameplay/MT_TrialThemeManager.h"
#include "game/gameplay/MT_UIHomeController.h"
#include "game/gameplay/MT_UIPopUpContinue.h"
#include "game/gameplay/NoteManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/TileController.h"
#include "game/gameplay/TileGroup.h"
#include "game/records/AchievementID.h"
#include "game/records/ChartLoader.h"
#include "game/scenes/QFSceneManager.h"
#include "game/scenes/SceneID.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale::Mewtune {
namespace {

template <class T> T* ComponentOf(const Engine::NodeRef& ref) {
    Engine::Node* node = ref.Get();
    return node ? node->GetComponent<T>() : nullptr;
}

void SetLocalY(Engine::Node* node, float y) {
    Engine::Vec3 position = node->LocalPosition();
    position.y = y;
    node->SetLocalPosition(position);
}

} // namespace

void GameController::OnPrefabLoaded(Engine::ComponentLoadContext& context) {
    // If the prefab does not load, the template name stays empty; the miss staging accepts a null
    // food drop and then runs without one.
    if (auto prefab = context.Load<Engine::Prefab>(m_foodDropPref, "m_foodDropPref"))
        m_foodDropTemplate = prefab->Name();
}

void GameController::Awake() {
    m_mainGameUI = ComponentOf<MT_MainGameUI>(m_mainGameUINode);
    m_noteManager = ComponentOf<NoteManager>(m_noteManagerNode);
    m_poolItem = ComponentOf<MT_PoolItem>(m_poolItemNode);
    m_playerController = ComponentOf<PlayerController>(m_playerNode);
    m_keyManager = ComponentOf<MT_RewardKeyManager>(m_keyManagerNode);
    m_themeManager = ComponentOf<ThemeManager>(m_themeManagerNode);
    m_endgameReward = ComponentOf<MT_EndgameReward>(m_endgameRewardNode);
    m_skinManager = ComponentOf<SkinManager>(m_skinManagerNode);
    m_homeController = ComponentOf<MT_UIHomeController>(m_homeControllerNode);
    if (m_homeController)
        m_homeController->Init(*this);
    // The run is recorded, or a recording plays, from the scene's first frame, so both see
    // the same frames.
    GameManager* game = GameManager::Instance();
    if (!game->Replay)
        game->ResultIsReplayReturn = false;
    if (game->Replay) {
        m_isReplay = true;
        m_player.Begin(game->Replay);
    } else if (!game->Practice.Active) {
        const auto& events = SoundManager::Instance()->SongMusicData.eventList;
        m_recorder.Begin(events.empty() ? 0.0 : static_cast<double>(events.back().StartTime));
    }
}

void GameController::OnDestroy() {
    m_recorder.Stop();
    m_player.Stop();
}

// Scene start: the run is prepared and waits for the first touch.
void GameController::Start() {
    if (!m_noteManager || !m_poolItem || !m_playerController || !m_keyManager || !m_themeManager ||
        !m_endgameReward || !m_poolParent || !m_posDie) {
        Engine::Log::Error("GameController: the gameplay scene lacks a part of the play field; no run");
        SetEnabled(false);
        return;
    }
    const PracticeSection& practice = GameManager::Instance()->Practice;
    m_isPractice = practice.Active && !m_isReplay;
    // The song player may still hold this song from a practice run: a real run plays it as
    // it is.
    SoundManager::Instance()->ChangeTempo(m_isPractice ? practice.ClampedSpeed() : 1.0f);
    // From the first frame of a practice the back key, like the label's close, goes home.
    if (m_isPractice) {
        GameManager::Instance()->AddButtonBackAction(
            EventCallback::Bind<&GameController::OnPracticeBackKey>(this));
        if (m_mainGameUI)
            m_mainGameUI->OnPracticeClose = [this] { EndPractice(); };
    }
    m_isFirstJoinGame =
        m_isReplay ? m_player.Replay()->Start.FirstJoin
                   : Engine::PrefsStore::Instance().GetInt(QFPrefsDefine::FIRST_END_GAME_MEW_TUNE, 0) == 0;
    if (m_isFirstJoinGame && m_homeController)
        m_homeController->DisableHomeButton();

    ProfileManager* profile = ProfileManager::Instance();
    // Practice and replays count no play and lend no trial theme: they leave the profile as
    // it was.
    if (!m_isPractice && !m_isReplay)
        profile->SetMT_PlaySoungCount(profile->MT_PlaySoungCount() + 1);
    // An expired free trial starts the scene with its theme on screen behind the offer to buy
    // it; otherwise the applied theme shows.
    int themeId = MT_TrialThemeManager::NO_TRIAL_THEME;
    if (auto* trial = GetNode()->GetComponent<MT_TrialThemeManager>(); trial && !m_isPractice && !m_isReplay)
        themeId = trial->CheckFreeTrial(*m_themeManager, [this](int id) { ChangeTheme(id); });
    SetupTheme(MT_TrialThemeManager::IsTrialTheme(themeId) ? themeId : profile->CurrentMewtuneTheme());

    // From here on the run draws its randomness; a recording keeps where the generator
    // stands and a replay puts it back there.
    if (m_isReplay && !ApplyReplayStart())
        return;
    if (m_recorder.IsRecording())
        RecordStart();
    m_poolItem->Init();
    m_noteManager->Prepare();
    // Room in the field for every pooled piece at once, so spawning never grows its child list.
    Container()->ReserveChildren(m_noteManager->GetNode()->ChildCount());
    m_keyManager->PrepareNewGame();
    m_playerController->PrepareNewGame(*this);
    if (m_isReplay) {
        const ReplayDataModel::StartState& start = m_player.Replay()->Start;
        m_keyManager->SetProgress(start.KeyNoteCount, start.KeyCollected, start.KeyNoteRequire);
        m_playerController->SetTouchSettings(start.MoveAtFirst, start.MoveFactor);
    } else if (m_recorder.IsRecording()) {
        ReplayDataModel::StartState& start = m_recorder.Replay().Start;
        start.KeyNoteCount = MT_RewardKeyManager::NoteCount;
        start.KeyCollected = MT_RewardKeyManager::KeyCollected;
        start.KeyNoteRequire = MT_RewardKeyManager::RewardNoteRequire;
        start.MoveAtFirst = m_playerController->MoveAtFirst();
        start.MoveFactor = m_playerController->MoveFactor();
    }
    m_mainGameTrans = GetNode()->Parent();
    m_mainGamePosY = m_mainGameTrans ? m_mainGameTrans->LocalPosition().y : 0.0f;
    // The loading step refuses charts that cannot be played; one that slips through ends
    // the run rather than leaving the player before an empty field.
    if (!PrepareNewGame()) {
        Engine::Log::Error("GameController: the song's chart cannot be played");
        EndGame();
        return;
    }
    // The start view's currency bar stands where the progress bar will, until play starts.
    if (m_homeController && m_mainGameUI)
        m_mainGameUI->DisplayProgress(false);
}

bool GameController::PrepareNewGame() {
    // The visual offset is read from the preferences now, not at the first frame of music.
    SoundManager::Instance()->VisualOffsetMs();
    // The loading step has read and checked the chart; the run takes it as it is.
    SongMusicDataModel& chart = GameManager::Instance()->CurrentSongMusicData;
    chart = SoundManager::Instance()->SongMusicData;
    if (m_isPractice) {
        SongMusicDataModel section = chart;
        section.eventList = GameManager::Instance()->Practice.Events(chart.eventList);
        if (!LoadData(section))
            return false;
    } else if (!LoadData(chart)) {
        return false;
    }

    SetCurrentScore(0);
    SetCurrentStar(0);
    BonusCoin = 0;
    m_baseSpeed = m_currentSpeed = TILE_UNIT / m_secondPerTile;
    const int ahead = std::min(NOTES_AHEAD, m_countListNoteData);
    for (int i = 0; i < ahead; ++i) {
        m_currentIndexNoteCreated = i;
        CreateNewNote(m_listNoteData[static_cast<std::size_t>(i)]);
    }
    if (m_mainGameUI) {
        m_mainGameUI->PrepareNewGame();
        m_mainGameUI->DisplayPractice(
            m_isPractice
                ? static_cast<int>(std::lround(GameManager::Instance()->Practice.ClampedSpeed() * 100))
                : 0);
    }
    return true;
}

const MT_ThemeAsset& GameController::ThemeAsset() const {
    return m_themeManager->CurrentAsset();
}

void GameController::SetupTheme(int themeId) {
    m_themeManager->ViewTheme(themeId);
    const MT_Theme& theme = m_themeManager->Theme(m_themeManager->CurrentThemeId());
    if (m_mainGameUI)
        m_mainGameUI->SetTextColor(theme.hudTextColor);
    if (m_playerController)
        m_playerController->SetPraiseColor(theme.praiseColor);
    m_startSortingOrder =
        ThemeAsset().sortingOrderOffset == 1 ? SORTING_ORDER_INCREASE : SORTING_ORDER_DECREASE;
}

// The shop transitions.

void GameController::ShowShop() {
    SoundManager::Instance()->PlayButtonSound();
    // A replay keeps the shop shut: what is bought or worn there would be saved.
    if (m_currentGameState != GameState::Initialize || m_isInShop || !m_homeController || !m_skinManager ||
        m_isReplay)
        return;
    m_isInShop = true;
    GetNode()->SetActive(false);
    m_playerController->SetEnabled(false);
    if (m_mainGameUI)
        m_mainGameUI->DisplaySongInfo(false, false);
    m_homeController->ShowShop(*this, *m_skinManager, *m_themeManager);
    m_themeManager->MoveBGToTarget(m_targetInShopY - m_mainGamePosY, m_duration, m_delayTime);
    m_shopSlide.Kill();
    if (!m_mainGameTrans) {
        m_homeController->ShowShopFinished();
        return;
    }
    m_shopSlide = Engine::Tween::LocalMoveY(m_mainGameTrans, m_targetInShopY, m_duration)
                      .SetDelay(m_delayTime)
                      .OnComplete([this] { m_homeController->ShowShopFinished(); });
}

void GameController::CheckCloseShop() {
    SoundManager::Instance()->PlayButtonSound();
    if (m_isInShop && m_homeController)
        m_homeController->CheckCloseShop();
}

void GameController::CloseShop() {
    if (!m_isInShop)
        return;
    m_homeController->CloseShop();
    m_themeManager->ResetBGPos(m_duration);
    m_shopSlide.Kill();
    const auto restore = [this] {
        m_isInShop = false;
        GetNode()->SetActive(true);
        if (m_mainGameUI)
            m_mainGameUI->DisplaySongInfo(true, false);
        m_playerController->SetEnabled(true);
        m_homeController->HideShopFinshed();
    };
    if (!m_mainGameTrans) {
        restore();
        return;
    }
    m_shopSlide = Engine::Tween::LocalMoveY(m_mainGameTrans, m_mainGamePosY, m_duration).OnComplete(restore);
}

void GameController::ChangeTheme(int themeId) {
    SetupTheme(themeId);
    const MT_ThemeAsset& asset = ThemeAsset();
    m_noteManager->ChangeTheme(asset.tileSprite, asset.tileSpriteLong, asset.sortingOrderOffset,
                               m_startSortingOrder);
}

// Chart and placement.

bool GameController::LoadData(const SongMusicDataModel& chart) {
    m_listNoteData.clear();
    m_countListNoteData = 0;
    if (!ChartLoader::IsPlayable(chart))
        return false;

    m_secondPerTile = chart.DurationNote;
    m_noteStartTimeOffset = -chart.eventList.front().StartTime;
    m_listNoteData.reserve(chart.eventList.size());
    for (const EventNoteData& event : chart.eventList)
        m_listNoteData.push_back({event.StartTime, TileCount(event, chart.DurationNote)});
    m_countListNoteData = static_cast<int>(m_listNoteData.size());
    return true;
}

void GameController::CreateNewNote(const TileData& tileData) {
    // Practice lays no keys and counts nothing toward the next one.
    if (!m_isPractice)
        MT_RewardKeyManager::TakeNote();
    const int lane = tileIndexRandom(tileData.StartTime);
    m_lastIndexNote = lane;
    m_tilePos.x = m_notePosX[static_cast<std::size_t>(lane)];
    m_tilePos.y = (tileData.StartTime + m_noteStartTimeOffset) * m_baseSpeed + m_startTileOffsetY;

    TileGroup* group = m_noteManager->NewGroup(Container(), m_tilePos);
    if (!group) {
        DropEvent();
        return;
    }
    ++m_groupsCreated;
    if (Engine::Node* key =
            m_isPractice ? nullptr : m_keyManager->SpawnKey(tileData.NoteCount, group->GetNode())) {
        group->Setup(0);
        m_noteManager->AddKeyTile(key);
        return;
    }

    // A two-unit event reads as a single tile; a single tile may be a long one.
    const int count = tileData.NoteCount == 2 ? 1 : tileData.NoteCount;
    const bool isLong = count == 1 && Engine::Random::Value() <= m_tileLongRate;
    const int score = isLong ? TileController::SCORE_LONG : TileController::SCORE_NORMAL;
    const MT_ThemeAsset& theme = ThemeAsset();
    const auto& sprite = isLong ? theme.tileSpriteLong : theme.tileSprite;

    // A stack is as tall as its event, or as the pool allows.
    int made = 0;
    for (int sortingOrder = m_startSortingOrder; made < count;
         ++made, sortingOrder += theme.sortingOrderOffset) {
        TileController* tile = m_noteManager->NewTile(group->GetNode(), {0, made * m_subNoteHeight, 0});
        if (!tile)
            break;
        tile->Setup(tileData.StartTime, score, sprite, sortingOrder);
    }
    if (made == 0) {
        m_noteManager->DestroyGroup(group);
        --m_groupsCreated;
        DropEvent();
        return;
    }
    m_tilePos.y += made * m_subNoteHeight;
    group->Setup(made * score);
    m_scoreMax += made * score;
}

// An event the pool has no room for is passed over as if it had left play, so the run
// still reaches its end.
void GameController::DropEvent() {
    Engine::Log::Error("GameController: the pool has no room for a chart event; it is left out");
    // No replacement event is brought in here, so each drop leaves the row ahead of the cat one
    // group shorter.
    ++m_countNoteDestroyed;
    UpdateSongPercent();
}

int GameController::tileIndexRandom(float startTime) {
    const float gap = (startTime + m_noteStartTimeOffset) * m_baseSpeed + m_startTileOffsetY - m_tilePos.y;
    if (gap < MIN_DISTANCE_STRAIGHT_AWAY_TILE && m_straightNoteCount > 1 && m_lastIndexNote >= 0) {
        --m_straightNoteCount;
        return m_lastIndexNote;
    }
    if (m_straightNoteCount == 1)
        m_straightNoteCount = RandomStraightNoteCount();
    if (gap < MIN_DISTANCE_SPAWN_CLOSE_TILE) {
        // A neighbouring lane; from either edge that is the middle one.
        if (Engine::Random::Range(0, 2) == 1)
            return m_lastIndexNote - 1 < 0 ? m_lastIndexNote + 1 : m_lastIndexNote - 1;
        return m_lastIndexNote + 1 > LANE_COUNT - 1 ? m_lastIndexNote - 1 : m_lastIndexNote + 1;
    }
    int lane = m_lastIndexNote;
    while (lane == m_lastIndexNote)
        lane = Engine::Random::Range(0, LANE_COUNT);
    return lane;
}

int GameController::RandomStraightNoteCount() {
    return Engine::Random::Range(MIN_STRAIGHT_NOTE_AMOUNT, MAX_STRAIGHT_NOTE_AMOUNT);
}

// The field's height is y_anchor - (t - t_anchor) x speed, with t the chart time it shows.
// While the song plays, t follows the song's clock: the chart time under the cat's mouth is
// the heard position - MusicTimeLatency - the visual offset (SoundManager::ChartTimeFromHeard;
// the heard position already leaves out what the device holds queued). It is slewed onto
// that clock rather than set, so at a music start, when the song is first heard a device
// latency after the eaten tile, the field neither jumps nor stops. While no song plays
// (before the first tile is eaten, after a continue until the next one, the coin phase) t
// runs on the frame clock.
void GameController::MoveNote() {
    const double step = Engine::Time::DeltaTime();
    double next = m_fieldTime + step;
    SoundManager* sound = SoundManager::Instance();
    if (const double heard = m_isPlayingMusic ? HeardChartTime() : std::nan(""); !std::isnan(heard)) {
        const double rate = static_cast<double>(sound->GetSongRate());
        const double ran = step * rate;
        const double error = heard - (m_fieldTime + ran);
        if (std::abs(error) < FIELD_FOLLOW_LIMIT)
            next = m_fieldTime + ran + std::clamp(error, -FIELD_SLEW * ran, FIELD_SLEW * ran);
    }
    m_fieldTime = next;
    Engine::Node* container = Container();
    // Moved by something else since the last frame (a tween still settling it, a test): the
    // field goes on from where it was put.
    const float current = container->LocalPosition().y;
    if (current != m_fieldSetY)
        m_fieldAnchorY += static_cast<double>(current) - static_cast<double>(m_fieldSetY);
    m_fieldSetY = static_cast<float>(m_fieldAnchorY - (m_fieldTime - m_fieldAnchorTime) * m_currentSpeed);
    SetLocalY(container, m_fieldSetY);
}

double GameController::HeardChartTime() {
    if (m_isReplay)
        return m_player.NextClock();
    SoundManager* sound = SoundManager::Instance();
    const double heard =
        sound->HasSongClock()
            ? sound->ChartTimeFromHeard(sound->GetHeardSongTime(), static_cast<double>(sound->GetSongRate()))
            : std::nan("");
    m_recorder.RecordClock(heard);
    return heard;
}

void GameController::AnchorField(double chartTime) {
    m_fieldSetY = Container()->LocalPosition().y;
    m_fieldAnchorY = m_fieldSetY;
    m_fieldAnchorTime = m_fieldTime = chartTime;
}

// Play.

void GameController::StartGame() {
    if (m_currentGameState != GameState::Initialize && m_currentGameState != GameState::Continue)
        return;
    // Every run counts once, however it was started (song list, replay, next song, the
    // command line); a continue goes on with the same run.
    const bool first = m_currentGameState == GameState::Initialize;
    if (first && !m_isPractice && !m_isReplay) {
        AchievementManager* achievements = AchievementManager::Instance();
        achievements->LogAchievement(AchievementID::PLAY_SONG);
        achievements->LogAchievement(AchievementID::DAILY_PLAY_SONG);
    }
    m_currentGameState = GameState::Playing;
    AnchorField(m_fieldTime);
    if (Engine::Node* hint = m_tutObject.Get())
        hint->SetActive(false);
    if (m_homeController)
        m_homeController->DisableAllButtons();
    if (m_mainGameUI) {
        m_mainGameUI->DisplaySongInfo(false, true);
        m_mainGameUI->DisplayProgress(true);
    }
    if (first && m_isPractice)
        StartPracticeLoop();
}

void GameController::StartMusic(float timeMusic) {
    StartGame();
    if (m_currentGameState != GameState::Playing || m_isPlayingMusic)
        return;
    m_isPlayingMusic = true;
    // The field stands at the eaten tile's chart time; the song starts there.
    AnchorField(timeMusic);
    SoundManager::Instance()->PlaySong(timeMusic);
}

void GameController::DestroyNote(TileController* tile) {
    if (!tile)
        return;
    if (!m_isPlayingMusic)
        StartMusic(tile->StartTime);
    m_noteManager->DestroyTile(tile->GetNode());
}

void GameController::DestroyCoin(Engine::Node* coinTile) {
    if (!coinTile)
        return;
    ++BonusCoin;
    m_noteManager->DestroyTile(coinTile);
}

void GameController::UpdateScore(int scoreAdded) {
    SetCurrentScore(CurrentScore() + scoreAdded);
    if (m_mainGameUI)
        m_mainGameUI->UpdateScore(CurrentScore());
}

void GameController::Update() {
    if (m_currentGameState != GameState::Playing)
        return;
    MoveNote();
    if (m_isCollectingEndgameReward)
        CheckMissingCoin();
    else
        CheckMissingNote();
}

void GameController::CheckMissingNote() {
    Engine::Node* tile = FirstTile();
    if (!tile)
        return;
    if (tile->WorldPosition().y >= PosDieY()) {
        m_playerController->CheckTriggerTile(tile, m_currentSpeed);
        return;
    }
    TileGroup* group = tile->Parent() ? FindGroup(tile->Parent()->Name()) : nullptr;
    if (!group) {
        // Only groups' tiles are missed; anything else past the line just goes.
        m_noteManager->DestroyTile(tile);
        return;
    }
    if (m_noteManager->IsKey(*tile)) {
        m_noteManager->RemoveMissingTile(group->GetNode());
        StartRoutine(KeyMissing(group->GetNode()));
    } else if (group->IsTouched()) {
        // The cat was eating this stack: it is finished without the rest of its score.
        m_playerController->DestroyGroup();
        if (FindGroup(group->GetNode()->Name()))
            DestroyGroup(group);
    } else if (m_isPractice) {
        // A practice miss ends nothing: the group is marked and falls on out of play.
        ++m_misses;
        m_noteManager->RemoveMissingTile(group->GetNode());
        for (std::size_t i = 0; i < group->GetNode()->ChildCount(); ++i) {
            if (auto* missed = group->GetNode()->Child(i)->GetComponent<TileController>())
                missed->MarkMissed();
        }
        StartRoutine(PracticeMiss(group->GetNode()));
    } else {
        if (CatAnim* cat = m_playerController->Anim())
            cat->PlayCryAnim();
        StartRoutine(EndGameByMissing(tile));
    }
}

Engine::Routine GameController::KeyMissing(Engine::NodeRef group) {
    co_await Engine::WaitForSeconds(KEY_MISS_DELAY);
    if (Engine::Node* key = group ? group->Child(0) : nullptr)
        Engine::Tween::Scale(key, 0.0f, KEY_SHRINK_DURATION).SetEase(Engine::Ease::InBack);
    co_await Engine::WaitForSeconds(KEY_SHRINK_DURATION);
    if (group)
        DestroyGroup(group->GetComponent<TileGroup>());
}

void GameController::DestroyGroup(TileGroup* group) {
    if (m_noteManager->DestroyGroup(group))
        DoUpdateSongPercent();
}

TileController* GameController::FindTile(const std::string& tileName) const {
    return m_noteManager->FindTile(tileName);
}

TileGroup* GameController::FindGroup(const std::string& groupName) const {
    return m_noteManager->FindGroup(groupName);
}

float GameController::PosDieY() const {
    const Engine::Node* marker = m_posDie.Get();
    return marker ? marker->WorldPosition().y : 0.0f;
}

float GameController::MouthPosY() const {
    return m_playerController ? m_playerController->MouthPosY() : 0.0f;
}

Engine::Node* GameController::FirstTile() const {
    return m_noteManager ? m_noteManager->FirstTile() : nullptr;
}

// Progress.

void GameController::DoUpdateSongPercent() {
    if (m_currentIndexNoteCreated < m_countListNoteData - 1) {
        ++m_currentIndexNoteCreated;
        CreateNewNote(m_listNoteData[static_cast<std::size_t>(m_currentIndexNoteCreated)]);
    } else if (!m_isInitEndgameReward && !m_isPractice) {
        m_isInitEndgameReward = true;
        CreateEndgameReward();
    }
    ++m_countNoteDestroyed;
    UpdateSongPercent();
}

float GameController::SongPercent() const {
    return m_countListNoteData > 0
               ? static_cast<float>(m_countNoteDestroyed) / static_cast<float>(m_countListNoteData)
               : 0.0f;
}

void GameController::UpdateSongPercent() {
    const float percent = SongPercent();
    if (m_mainGameUI)
        m_mainGameUI->UpdateSongSlide(percent);
    if (m_isPractice) {
        // No stars and no coin phase: the section plays again once it has all left play.
        if (m_countNoteDestroyed >= m_countListNoteData && !m_isPracticeLoopEnding) {
            m_isPracticeLoopEnding = true;
            StartRoutine(PracticeLoopEnd());
        }
        return;
    }
    const int star = CurrentStar();
    // One star per threshold reached; the end of the chart brings every star still due, so
    // a chart too short to pass each threshold in turn still ends in the coin phase.
    int won = star;
    if (percent >= STAR_FLAG.back())
        won = MAX_STAR;
    else if (star < MAX_STAR && percent >= STAR_FLAG[static_cast<std::size_t>(star)])
        won = star + 1;
    if (won == star)
        return;
    for (int shown = star; m_mainGameUI && shown < won; ++shown)
        m_mainGameUI->DisplayStar(shown);
    SetCurrentStar(won);
    SoundManager::Instance()->PlaySound(STAR_SOUND);
    if (won == MAX_STAR)
        StartCoinPhase();
}

void GameController::StartCoinPhase() {
    SoundManager::Instance()->StopSong();
    m_isPlayingMusic = false;
    AnchorField(m_fieldTime);
    m_isCollectingEndgameReward = true;
    m_playerController->SetupCollectEndgameReward();
}

void GameController::CreateEndgameReward() {
    // m_tilePos.y is still the end of the last group laid out, which is where the trail begins.
    // Each coin then moves it, so the trail must be created once, as m_isInitEndgameReward
    // ensures.
    const float firstCoinTime = MT_EndgameReward::FirstCoinTime(m_tilePos.y, m_startTileOffsetY, m_baseSpeed);
    m_endgameReward->CreateEndgameReward(firstCoinTime,
                                         [this](float time, float posX) { CreateCoin(time, posX); });
}

void GameController::CreateCoin(float time, float posX) {
    // The coin does not take the lane, but the lane runs go on as for a group.
    m_lastIndexNote = tileIndexRandom(time);
    m_tilePos.x = posX;
    m_tilePos.y = time * m_baseSpeed + m_startTileOffsetY;
    // Coins hang directly under the container, without a group, so they do not count towards song
    // progress. One the pool cannot supply is skipped.
    if (TileController* coin = m_noteManager->NewTile(Container(), m_tilePos))
        coin->Setup(time, 0, m_endgameReward->CoinTile(), m_startSortingOrder);
}

void GameController::CheckMissingCoin() {
    if (Engine::Node* coin = m_noteManager->TileCanEat(MouthPosY(), PosDieY() - COIN_LINE_OFFSET))
        m_playerController->CheckTriggerCoin(coin, m_currentSpeed);
    else if (m_noteManager->CountTileActive() == 0)
        WinGame();
}

// Misses and the end of the run.

Engine::Routine GameController::EndGameByMissing(Engine::NodeRef tileRef) {
    SoundManager* sound = SoundManager::Instance();
    sound->PlaySound(MISS_SOUND);
    sound->SetPauseSong(true);
    m_isPlayingMusic = false;
    m_currentGameState = GameState::GameOver;
    m_outcome = RunOutcome::Lost;
    ++m_misses;
    if (CurrentScore() == 0 && !m_isFirstJoinGame) {
        EndGame();
        co_return;
    }

    Engine::Node* tile = tileRef.Get();
    Engine::Node* group = tile->Parent();
    m_noteManager->StopAllDottweenInGroup(group);
    const float groupPosY = group->LocalPosition().y;
    Engine::Node* foodDrop = m_noteManager->Pool()->Spawn(m_foodDropTemplate, tile, tile->WorldPosition());
    if (foodDrop)
        MT_FoodDrop::DoDropFood(*group->GetComponent<TileGroup>(), *foodDrop, groupPosY, *Container(),
                                ThemeAsset());

    co_await Engine::WaitForSeconds(MISS_STAGING_TIME);
    DoRevertPositionToContinue(foodDrop, group, groupPosY);
    RestFieldAt(tile->LocalPosition().y + group->LocalPosition().y, RESUME_HEIGHT);
    // Without a continue popup to offer (no popup layer, or its template does not load) the
    // run would wait in GameOver for an answer that never comes: the miss ends it instead.
    if (!OpenContinuePopUp())
        EndGame();
}

bool GameController::OpenContinuePopUp() {
    UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance();
    if (!popups)
        return false;
    auto* popUp = popups->CreatePopUp<MT_UIPopUpContinue>(
        GameDataFilePath::MT_POPUP_CONTINUE, UI::PopUpAppearType::None, CONTINUE_POPUP_APPEAR_SECONDS, {},
        true, true, false);
    if (!popUp)
        return false;
    popUp->Setup(*this, SongPercent());
    return true;
}

void GameController::DoRevertPositionToContinue(Engine::Node* foodDrop, Engine::Node* group,
                                                float groupPosY) {
    if (foodDrop)
        m_noteManager->Pool()->Despawn(foodDrop);
    group->SetActive(true);
    SetLocalY(group, groupPosY);
}

void GameController::RestFieldAt(float localHeight, float restHeight) {
    // For a tile at height 20 in the container and a rest height of 5, the container moves to -15.
    Engine::Tween::LocalMoveY(Container(), restHeight - localHeight, FIELD_MOVE_DURATION);
}

void GameController::CollectKey() {
    if (m_keyManager)
        m_keyManager->CollectKey();
}

void GameController::ContinueGame() {
    m_currentGameState = GameState::Continue;
    m_outcome = RunOutcome::None;
    if (CatAnim* cat = m_playerController->Anim())
        cat->PlayIdleAnim();
}

void GameController::WinGame() {
    if (m_currentGameState != GameState::Playing)
        return;
    StartRoutine(Win());
}

Engine::Routine GameController::Win() {
    // GameOver is set before the first wait, so the coin check stops and WinGame refuses a second
    // call. The sound plays after one second and the scene is left after two.
    m_currentGameState = GameState::GameOver;
    m_outcome = RunOutcome::Won;
    co_await Engine::WaitForSeconds(WIN_PAUSE);
    SoundManager::Instance()->PlaySound(WIN_SOUND);
    co_await Engine::WaitForSeconds(WIN_PAUSE);
    EndGame();
}

void GameController::EndGame() {
    if (m_isPractice) {
        EndPractice();
        return;
    }
    if (m_isEnded)
        return;
    m_isEnded = true;
    SoundManager::Instance()->StopSong();
    GameManager* game = GameManager::Instance();
    if (m_isReplay) {
        // Back to the result screen, which shows the run again and keeps nothing of it.
        m_player.Stop();
        game->EndReplay();
        game->ResultIsReplayReturn = true;
    } else {
        MT_RewardKeyManager::EndGame(m_countNoteDestroyed);
        if (auto replay = m_recorder.Finish(CurrentScore(), CurrentStar(), m_misses, m_countNoteDestroyed))
            game->LastRunReplay = std::move(replay);
    }
    QFSceneManager::Instance()->LoadScene(SceneID::GameResult, {}, true);
}

// Replays.

void GameController::RecordStart() {
    ReplayDataModel& replay = m_recorder.Replay();
    GameManager* game = GameManager::Instance();
    replay.GameVersion = GameConfig::GAME_VERSION;
    if (game->CurrentSong) {
        replay.SongID = game->CurrentSong->ID;
        replay.SongName = game->CurrentSong->Name;
    }
    replay.ChartHash = ReplayDataModel::HashChart(SoundManager::Instance()->SongMusicData);
    std::ostringstream random;
    random << Engine::Random::Generator();
    replay.Random = random.str();
    ProfileManager* profile = ProfileManager::Instance();
    replay.Start.FirstJoin = m_isFirstJoinGame;
    replay.Start.ChangedSkin = MT_UIHomeController::IsChangedSkin();
    replay.Start.Coins = profile->Coin();
    replay.Start.FreeSkipAds = profile->FreeSkipAds();
    replay.Start.ScreenWidth = Engine::Screen::Width();
    replay.Start.ScreenHeight = Engine::Screen::Height();
}

bool GameController::ApplyReplayStart() {
    const ReplayDataModel& replay = *m_player.Replay();
    if (replay.ChartHash != ReplayDataModel::HashChart(SoundManager::Instance()->SongMusicData)) {
        RefuseReplay(ScriptLocalization::REPLAY_OTHER_CHART());
        return false;
    }
    std::istringstream random(replay.Random);
    std::mt19937_64 generator;
    if (!(random >> generator)) {
        RefuseReplay(ScriptLocalization::REPLAY_DAMAGED());
        return false;
    }
    Engine::Random::Generator() = generator;
    if (Engine::Node* badge = m_replayBadge.Get()) {
        badge->SetActive(true);
        if (Engine::Node* label = badge->Find("Label"))
            if (auto* text = label->GetComponent<Engine::Text>())
                text->SetText(ScriptLocalization::REPLAY_PLAYING());
    }
    m_replayWallet = {replay.Start.Coins, replay.Start.FreeSkipAds};
    return true;
}

void GameController::RefuseReplay(std::string why) {
    Engine::Log::Error("replay: " + why);
    m_isEnded = true;
    m_player.Stop();
    SetEnabled(false);
    GameManager* game = GameManager::Instance();
    game->EndReplay(std::move(why));
    game->ResultIsReplayReturn = true;
    QFSceneManager::Instance()->LoadScene(SceneID::GameResult, {}, true);
}

// Practice.

void GameController::StartPracticeLoop() {
    if (m_listNoteData.empty())
        return;
    if (m_practiceLoops > 0) {
        m_countNoteDestroyed = 0;
        const int ahead = std::min(NOTES_AHEAD, m_countListNoteData);
        for (int i = 0; i < ahead; ++i) {
            m_currentIndexNoteCreated = i;
            CreateNewNote(m_listNoteData[static_cast<std::size_t>(i)]);
        }
        if (m_mainGameUI)
            m_mainGameUI->UpdateSongSlide(0.0f);
    }
    ++m_practiceLoops;
    const double first = m_listNoteData.front().StartTime;
    const double start = std::max(0.0, first - static_cast<double>(PracticeSection::LEAD_IN_SECONDS));
    // The first tile stands as far above the mouth as the field moves in the lead-in.
    if (Engine::Node* tile = FirstTile()) {
        const double want = MouthPosY() + (first - start) * m_currentSpeed;
        Engine::Node* container = Container();
        SetLocalY(container,
                  static_cast<float>(container->LocalPosition().y + want - tile->WorldPosition().y));
    }
    AnchorField(start);
    m_isPlayingMusic = true;
    SoundManager::Instance()->PlaySong(static_cast<float>(start));
}

Engine::Routine GameController::PracticeLoopEnd() {
    // The section's music plays out to its end (or a second past its last note) first.
    const PracticeSection& section = GameManager::Instance()->Practice;
    const double end = std::min(static_cast<double>(section.ToSeconds),
                                static_cast<double>(m_listNoteData.back().StartTime) + 1.0);
    co_await Engine::WaitUntil(
        [this, end] { return m_currentGameState == GameState::Playing && m_fieldTime >= end; });
    m_isPracticeLoopEnding = false;
    StartPracticeLoop();
}

Engine::Routine GameController::PracticeMiss(Engine::NodeRef group) {
    co_await Engine::WaitForSeconds(PRACTICE_MISS_FALL);
    if (group)
        DestroyGroup(group->GetComponent<TileGroup>());
}

void GameController::OnPracticeBackKey() {
    EndPractice();
}

void GameController::EndPractice() {
    if (m_isEnded)
        return;
    m_isEnded = true;
    GameManager::Instance()->RemoveButtonBackAction(
        EventCallback::Bind<&GameController::OnPracticeBackKey>(this));
    GameManager::Instance()->Practice.Active = false;
    SoundManager* sound = SoundManager::Instance();
    sound->StopSong();
    sound->ChangeTempo(1.0f);
    QFSceneManager::Instance()->LoadScene(SceneID::MenuHome, {}, true);
}

// The app leaves for the background and comes back.

void GameController::OnApplicationPause(bool paused) {
    if (paused && m_currentGameState == GameState::Playing) {
        SoundManager::Instance()->SetPauseSong(true);
        m_isPlayingMusic = false;
        m_currentGameState = GameState::Pause;
        // Rewind so the next tile waits at the top of the screen; a coin waits higher still.
        if (Engine::Node* tile = FirstTile()) {
            if (m_isCollectingEndgameReward)
                RestFieldAt(tile->LocalPosition().y, RESUME_HEIGHT + COIN_RESUME_LEAD);
            else
                RestFieldAt(tile->Parent()->LocalPosition().y + tile->LocalPosition().y, RESUME_HEIGHT);
        }
    } else if (m_currentGameState == GameState::Pause) {
        m_currentGameState = GameState::Continue;
        if (Engine::Node* hint = m_tutObject.Get())
            hint->SetActive(true);
    }
}

void GameController::ApplyNewPlayerPosition(float deltaPosY) {
    for (const Engine::NodeRef& marker : {m_tutObject, m_posDie})
        if (Engine::Node* node = marker.Get())
            SetLocalY(node, node->LocalPosition().y + deltaPosY);
}

// Run results, kept on the game manager for the result screen.

int GameController::CurrentScore() const {
    return GameManager::Instance()->Song_CurrentScore;
}
void GameController::SetCurrentScore(int score) {
    GameManager::Instance()->Song_CurrentScore = score;
}
int GameController::CurrentStar() const {
    return GameManager::Instance()->Song_CurrentStar;
}
void GameController::SetCurrentStar(int star) {
    GameManager::Instance()->Song_CurrentStar = star;
}

double GameController::ScrollSongTime() const {
    const Engine::Node* container = Container();
    if (!container || m_currentSpeed <= 0.0f)
        return m_fieldTime;
    return m_fieldAnchorTime + (m_fieldAnchorY - container->LocalPosition().y) / m_currentSpeed;
}

} // namespace Quillfen::Purrvale::Mewtune
