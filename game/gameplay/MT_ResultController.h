#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/io/ComponentLoadContext.h"
#include "game/cosmetics/GameDataFilePath.h"
#include "game/records/MusicGameID.h"
#include "game/records/SongDataModel.h"

namespace Quillfen::Purrvale::Mewtune {

// The result screen's controller. When the scene opens it pays the run's coins, keeps the
// song's best stars and high score, lists the songs to play next, writes the key progress
// back to the profile and, with three keys held, opens the reward chest and waits for it to
// close. Then the stars come in one by one and the coin reward flies to the coin counter.
//
// The buttons are ignored until the stars begin, and lock again on the first press, so a
// double tap loads one scene. The back key is the home button.
//
// When a run improves the song's best stars it posts "ForceDisplayCurrency" with a
// std::pair<CurrencyType, int> of (Star, the profile's stars collected).
//
// Scene fields: "m_txtSongName" (a Text), "m_objStar" (the three star nodes), "m_catWin",
// "m_catLose" (shown at 3 stars and below), "m_catAnim" (a node with a CatSkinController),
// "m_flyEndgameCoins" (a FlyEndgameCoins), "m_songList" (a PK_UISongList showing the suggestions),
// "m_btnReplay", "m_btnHome", "m_btnNextSong" (Buttons), and the optional "m_btnPractice"
// (Button: the practice picker for the song just played) and "m_btnWatch" (Button).
//
// Watch plays the run just played back as it was recorded; the replay comes back here, and
// the screen then shows the run again without paying, keeping or logging anything (and says
// why when the replay could not play).
class MT_ResultController final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_ResultController";
    const char* TypeName() const override { return CLASS_NAME; }

    // The polling step of the opening.
    static constexpr float TIME_STEP = 0.2f;
    // Songs suggested after a run.
    static constexpr int SONG_SUGGESTIONS = 10;
    // Coins paid for 0, 1 and 2 stars; three stars pay a base plus one per end-game coin
    // eaten, up to a cap.
    static constexpr int COIN_BY_STAR[] = {20, 50, 80};
    static constexpr int COIN_THREE_STAR_BASE = 140;
    static constexpr int COIN_REWARD_MAX = 160;
    // Keys that open the reward chest.
    static constexpr int REWARD_KEYS_REQUIRE = 3;
    static constexpr float STAR_INTERVAL = 0.35f;
    static constexpr const char* WIN_SOUND = "event:/Mewtune/eat_full";
    static constexpr const char* NEXT_SONG_PLAY_TYPE = "next_song";

    template <class V> void Reflect(V& v) {
        v("m_txtSongName", m_txtSongName);
        v("m_objStar", m_objStar);
        v("m_catWin", m_catWin);
        v("m_catLose", m_catLose);
        v("m_catAnim", m_catAnim);
        v("m_flyEndgameCoins", m_flyEndgameCoins);
        v("m_songList", m_songList);
        v("m_btnReplay", m_btnReplay);
        v("m_btnHome", m_btnHome);
        v("m_btnNextSong", m_btnNextSong);
        v("m_btnPractice", m_btnPractice);
        v("m_btnWatch", m_btnWatch);
    }
    void OnPrefabLoaded(Engine::ComponentLoadContext& context);

    // Coins a run pays for `stars` (clamped to 0 … 3) with `bonusCoin` end-game coins eaten.
    static int CoinReward(int stars, int bonusCoin);

    // The reward chest's popup; the scene opens that one.
    std::string RewardPopUpPath = GameDataFilePath::MT_POPUP_REWARD;

    void OnButtonReplay();
    void OnButtonHome();
    void OnButtonNextSong();
    void OnButtonPractice();
    void OnButtonWatch();
    // Shown back after a replay: nothing is paid, kept or logged.
    bool IsReplayReturn() const { return m_isReplayReturn; }
    // Hands the suggestions to the list view; a row's song starts through the game mode.
    void UpdateListSong();
    // The song the next-song button starts: the one after the current song in catalogue
    // order (from the start after the last), none when that is the current song itself.
    void CheckNextSong();

    bool IsLockScene() const { return m_isLockScene; }
    bool IsShowingRewardKey() const { return m_isShowingRewardKey; }
    int CurrentStar() const { return m_currentStar; }
    int CoinEarned() const { return m_coinEarned; }
    const std::vector<SongDataModel>& ListSongData() const { return m_listSongData; }
    const std::optional<SongDataModel>& NextSong() const { return m_nextSong; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    Engine::Routine OpeningSequence();
    Engine::Routine StarAnimation(int stars);
    void SaveResult(const SongDataModel& song);
    void ShowResult(const SongDataModel& song);
    void StoreBest(const SongDataModel& song, int score);
    void CheckRewardKeys();
    bool OpenRewardKeys();
    static void SaveRewardDataMewtune();
    // True when a button may act: the scene is unlocked, and it locks for good.
    bool TakePress();
    void OnBackKey();
    void ConnectButton(const Engine::NodeRef& button, void (MT_ResultController::*onClick)());

    Engine::NodeRef m_txtSongName;
    std::vector<Engine::NodeRef> m_objStar;
    Engine::NodeRef m_catWin;
    Engine::NodeRef m_catLose;
    Engine::NodeRef m_catAnim;
    Engine::NodeRef m_flyEndgameCoins;
    Engine::NodeRef m_songList;
    Engine::NodeRef m_btnReplay;
    Engine::NodeRef m_btnHome;
    Engine::NodeRef m_btnNextSong;
    Engine::NodeRef m_btnPractice;
    Engine::NodeRef m_btnWatch;
    bool m_isReplayReturn = false;

    MusicGameID m_gameID = MusicGameID::None;
    int m_currentStar = 0;
    int m_coinEarned = 0;
    std::vector<SongDataModel> m_listSongData;
    std::optional<SongDataModel> m_nextSong;
    bool m_isLockScene = true;
    // Set until the buttons first unlock; a back key before then waits for it.
    bool m_isOpening = true;
    bool m_isShowingRewardKey = false;
    Engine::NodeRef m_rewardPopUp;
    // Set once a button or a row of the list has started leaving the screen.
    bool m_isLeaving = false;
};

} // namespace Quillfen::Purrvale::Mewtune
