#pragma once
#include <iosfwd>
#include <string>

#include "game/records/PracticeSection.h"

namespace Quillfen {

struct CommandLineOptions;

// What the command line's song options do:
//   --song ID      the managers' start-up, then the song start the game itself uses, so
//                  the loading scene loads the song and opens gameplay; with --practice, the
//                  practice start of a section of it
//   --listen ID    that song's audio, looping, through the song player
//   --listen-sfx   every sound event of the game's bank in turn; then the run ends
//   --list-songs   the catalogue, printed before any window would open
// The first three are start-up steps of a booted game; a song id the catalogue does not
// have fails the start-up, naming the id.
class SongCommands {
  public:
    static bool StartSong(int songID, std::string& error);
    // The same song start as a practice of `section`.
    static bool StartPractice(int songID, const Purrvale::PracticeSection& section, std::string& error);
    static bool Listen(int songID, std::string& error);
    static bool ListenSfx(std::string& error);

    // One line per song of the game mode's list: id, name, author, where its files are
    // ("shipped", "downloaded" on this device, or "download"), length and chart events
    // (known for songs whose files are on this device). The songs are loaded as the game
    // loads them, with the network switched off, so nothing is downloaded. Returns the exit code.
    static int ListSongs(const CommandLineOptions& options, std::ostream& out, std::ostream& err);
};

} // namespace Quillfen
