/*
 * Stores the last chosen and last loaded song of each mode, and the calm-effects choice, in the
 * preference store. Both song values go through one pair of helpers, told apart by key prefix, so
 * a value is read back under the same key it was written with. The calm flag lives in two places,
 * the stored number and Engine::Motion, and the setter updates both.
 */
#include "game/data/QFPrefsDefine.h"

#include <string>
#include <string_view>

#include "engine/core/Motion.h"
#include "engine/io/PrefsStore.h"
#include "game/data/QFGameConfig.h"

namespace Quillfen {
namespace {

// The mode's name is part of the stored key, so renaming a mode or a prefix makes values saved
// under the old key read as unset.
std::string PerModeKey(std::string_view prefix, Purrvale::MusicGameID gameID) {
    std::string key(prefix);
    key += Purrvale::MusicGameIDName(gameID);
    return key;
}

int GetSongID(std::string_view prefix, Purrvale::MusicGameID gameID) {
    return Engine::PrefsStore::Instance().GetInt(PerModeKey(prefix, gameID),
                                                 QFGameConfig::Instance()->FirstSongID);
}

void SetSongID(std::string_view prefix, Purrvale::MusicGameID gameID, int songID) {
    Engine::PrefsStore::Instance().SetInt(PerModeKey(prefix, gameID), songID);
}

} // namespace

int QFPrefsDefine::GetLastSongIDSaved(Purrvale::MusicGameID gameID) {
    return GetSongID(LAST_SONG_ID, gameID);
}

void QFPrefsDefine::SetLastSongIDSaved(Purrvale::MusicGameID gameID, int songID) {
    SetSongID(LAST_SONG_ID, gameID, songID);
}

int QFPrefsDefine::GetLastSongIDLoaded(Purrvale::MusicGameID gameID) {
    return GetSongID(LAST_SONG_LOADED, gameID);
}

void QFPrefsDefine::SetLastSongIDLoaded(Purrvale::MusicGameID gameID, int songID) {
    SetSongID(LAST_SONG_LOADED, gameID, songID);
}

// Only a stored 1 means on; a missing key reads as 0.
bool QFPrefsDefine::IsReduceMotion() {
    return Engine::PrefsStore::Instance().GetInt(REDUCE_MOTION, 0) == 1;
}

void QFPrefsDefine::SetReduceMotion(bool calm) {
    Engine::PrefsStore::Instance().SetInt(REDUCE_MOTION, calm ? 1 : 0);
    Engine::Motion::SetCalm(calm);
}

void QFPrefsDefine::ApplyReduceMotion() {
    Engine::Motion::SetCalm(IsReduceMotion());
}

} // namespace Quillfen
