#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "game/records/MusicGameID.h"

namespace Quillfen::Purrvale {
struct SongDataModel;
}

namespace Quillfen::Purrvale::Mewtune {

// The result screen's controller. When the scene opens it pays the run's coins, keeps the
// song's best stars and high score, writes the key progress back to the profile, and shows
// the song's name, the stars won, the coins earned and the cat in the skin it wore. The
// buttons are locked until that opening has run.
//
// When a run improves the song's best stars it posts "ForceDisplayCurrency" with a
// std::pair<CurrencyType, int> of (Star, the profile's stars collected).
//
// Scene fields: "m_txtSongName", "m_txtCoinReward" (@references to Text nodes), "m_objStar"
// (@references to the three star nodes), "m_catWin", "m_catLose" (shown at 3 stars and
// below), "m_catAnim" (@reference to a node with a CatSkinController).
class MT_ResultController final : public Engine::Behaviour {
  public:
    static constexpr const char* CLASS_NAME = "MT_ResultController";
    const char* TypeName() const override { return CLASS_NAME; }

    // The polling step of the opening.
    static constexpr float TIME_STEP = 0.2f;
    // Coins paid for 0, 1 and 2 stars; three stars pay a base plus one per end-game coin
    // eaten, up to a cap.
    static constexpr int COIN_BY_STAR[] = {20, 50, 80};
    static constexpr int COIN_THREE_STAR_BASE = 140;
    static constexpr int COIN_REWARD_MAX = 160;
    static constexpr const char* WIN_SOUND = "event:/Mewtune/eat_full";

    template <class V> void Reflect(V& v) {
        v("m_txtSongName", m_txtSongName);
        v("m_txtCoinReward", m_txtCoinReward);
        v("m_objStar", m_objStar);
        v("m_catWin", m_catWin);
        v("m_catLose", m_catLose);
        v("m_catAnim", m_catAnim);
    }

    // Coins a run pays for `stars` (clamped to 0 … 3) with `bonusCoin` end-game coins eaten.
    static int CoinReward(int stars, int bonusCoin);

    bool IsLockScene() const { return m_isLockScene; }
    int CurrentStar() const { return m_currentStar; }
    int CoinEarned() const { return m_coinEarned; }

  protected:
    void Start() override;

  private:
    Engine::Routine OpeningSequence();
    void SaveResult(const SongDataModel& song);
    void ShowResult(const SongDataModel& song);
    void StoreBest(const SongDataModel& song, int score);
    void CheckRewardKeys();
    static void SaveRewardDataMewtune();

    Engine::NodeRef m_txtSongName;
    Engine::NodeRef m_txtCoinReward;
    std::vector<Engine::NodeRef> m_objStar;
    Engine::NodeRef m_catWin;
    Engine::NodeRef m_catLose;
    Engine::NodeRef m_catAnim;

    MusicGameID m_gameID = MusicGameID::None;
    int m_currentStar = 0;
    int m_coinEarned = 0;
    bool m_isLockScene = true;
};

} // namespace Quillfen::Purrvale::Mewtune
