/*
 * Checks that the last song is remembered separately for each game mode, using the preference
 * store the fixture opens in a temporary folder. One test reads a store nothing was written to and
 * gets the default; the other writes neighbouring values, reads them back, then reopens the store
 * to stand for a new launch.
 */
#include "game/data/QFPrefsDefine.h"
#include "tests/game/data/PlayerDataTest.h"

using namespace Quillfen;
using Quillfen::Purrvale::MusicGameID;

namespace {

class PrefsDefineTest : public PlayerDataTest {};

TEST_F(PrefsDefineTest, OnAFreshInstallEveryLastSongIsTheFirstSong) {
    for (MusicGameID mode : {MusicGameID::None, MusicGameID::Mewtune, MusicGameID::Piano}) {
        EXPECT_EQ(QFPrefsDefine::GetLastSongIDSaved(mode), 100001);
        EXPECT_EQ(QFPrefsDefine::GetLastSongIDLoaded(mode), 100001);
    }
    // No song is stored for this mode, and the reads above stored none, so the getter looks the
    // default up again and gives 100007 instead of 100001.
    QFGameConfig::Instance()->FirstSongID = 100007;
    EXPECT_EQ(QFPrefsDefine::GetLastSongIDSaved(MusicGameID::Mewtune), 100007)
        << "the default is the configured one";
}

TEST_F(PrefsDefineTest, EachModeAndEachKindOfLastSongIsItsOwnValue) {
    auto& prefs = Engine::PrefsStore::Instance();
    prefs.SetInt(QFPrefsDefine::LAST_SONG_ID, 100003);
    QFPrefsDefine::SetLastSongIDSaved(MusicGameID::Mewtune, 100005);
    QFPrefsDefine::SetLastSongIDLoaded(MusicGameID::Mewtune, 100006);

    EXPECT_EQ(QFPrefsDefine::GetLastSongIDSaved(MusicGameID::Mewtune), 100005);
    EXPECT_EQ(QFPrefsDefine::GetLastSongIDLoaded(MusicGameID::Mewtune), 100006);
    EXPECT_EQ(QFPrefsDefine::GetLastSongIDSaved(MusicGameID::Piano), 100001);
    EXPECT_EQ(prefs.GetInt(QFPrefsDefine::LAST_SONG_ID), 100003);
    EXPECT_EQ(prefs.GetInt("last_song_idMewtune"), 100005) << "the mode's name follows the key directly";

    Engine::PrefsStore::Open(Folder.Path());
    EXPECT_EQ(QFPrefsDefine::GetLastSongIDSaved(MusicGameID::Mewtune), 100005) << "kept across launches";
}

} // namespace
