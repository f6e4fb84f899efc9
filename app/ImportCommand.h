#pragma once
#include <iosfwd>

namespace Quillfen {

struct CommandLineOptions;

// --import PATH...: imports song folders, charts and plain audio into the player's library
// of imported songs, showing a progress bar on the error stream, then prints one table row
// per song found (id, title, artist, source, difficulty, density, events, length, warnings
// or why it was refused). Nothing opens and no game runs. Exit code 0 when every song was
// imported, 1 when any was refused.
class ImportCommand {
  public:
    static int Run(const CommandLineOptions& options, std::ostream& out, std::ostream& err);
};

} // namespace Quillfen
