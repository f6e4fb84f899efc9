#pragma once

namespace Quillfen::Purrvale {

// The data version file: the version of the game data as a whole, and the catalogue
// version that this data version calls for.
struct GameConfigVersion {
    int Version = 0;
    int VersionSongServes = 0;

    template <class V> void Reflect(V& v) {
        v("Version", Version);
        v("VersionSongServes", VersionSongServes);
    }
};

} // namespace Quillfen::Purrvale
