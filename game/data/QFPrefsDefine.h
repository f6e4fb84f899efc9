#pragma once
#include "game/records/MusicGameID.h"
#include "game/records/QFPrefsKeys.h"

namespace Quillfen {

// The preference keys (QFPrefsKeys, the one table of them) and the per-mode last-song values
// read and written through the preference store.
class QFPrefsDefine : public QFPrefsKeys {
  public:
    // The song last chosen in a mode; QFGameConfig::FirstSongID when none was.
    static int GetLastSongIDSaved(Purrvale::MusicGameID gameID);
    static void SetLastSongIDSaved(Purrvale::MusicGameID gameID, int songID);
    // The song whose audio last finished loading in a mode; QFGameConfig::FirstSongID when
    // none has.
    static int GetLastSongIDLoaded(Purrvale::MusicGameID gameID);
    static void SetLastSongIDLoaded(Purrvale::MusicGameID gameID, int songID);
    // The player's "calm effects" choice (off by default): it softens punches and thins
    // bursts of particles (Engine::Motion). Setting it stores it and applies it at once;
    // ApplyReduceMotion applies the stored choice, once the store is open.
    static bool IsReduceMotion();
    static void SetReduceMotion(bool calm);
    static void ApplyReduceMotion();
};

} // namespace Quillfen
