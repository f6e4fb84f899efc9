#pragma once
#include <string>
#include <vector>

namespace Quillfen::Purrvale {

// Files and folders dropped onto the game window go into the library of imported songs. The
// import runs on a worker (ImportJob) while the game goes on; a board shows its progress, and
// then says what came in and what was refused (naming the file and why). An open song list
// shows the new songs at once. What is dropped while an import runs waits its turn, and the
// board says so; the report at the end covers every drop it waited for. While a song is
// being played no board opens (it would hold the touches the cat needs): the import goes on
// quietly and its report shows once the run stops (a miss, a pause, its end).
class ImportDrop {
  public:
    // The import board's prefab.
    static constexpr const char* BOARD = "Mewtune/Popup/UI_PopUp_Import";
    // The report lists at most this many lines.
    static constexpr int MAX_LINES = 4;

    // Once a frame on the main thread: takes what was dropped since the last frame, shows the
    // progress of the running import, and applies a finished one to the library.
    static void Update();
    // Imports these paths (or queues them behind the running import).
    static void Import(const std::vector<std::string>& paths);
    // An import is running or waiting, or its report waits for the run to stop.
    static bool IsImporting();
};

} // namespace Quillfen::Purrvale
