#pragma once

namespace Quillfen::Purrvale {

// A song's score in the profile's older high-score list, carried in the file unchanged.
struct SongScoreDataModel {
    int ID = 0;
    int Score = 0;
    int Star = 0;

    template <class V> void Reflect(V& v) {
        v("ID", ID);
        v("Score", Score);
        v("Star", Star);
    }
};

} // namespace Quillfen::Purrvale
