#pragma once
#include <string>
#include <vector>

namespace Quillfen::Purrvale {

// Files and folders dropped onto the game window go into the library of imported songs, and
// a message board says what came in and what was refused (naming the file and why). An open
// song list shows the new songs at once.
class ImportDrop {
  public:
    // Once a frame: imports what was dropped since the last frame, if anything.
    static void Update();
    // Imports these paths and shows the result.
    static void Import(const std::vector<std::string>& paths);
    // The message for an import: a title and a text of at most MAX_LINES lines.
    static constexpr int MAX_LINES = 4;
};

} // namespace Quillfen::Purrvale
