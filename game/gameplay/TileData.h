#pragma once

namespace Quillfen::Purrvale::Mewtune {

// One chart event in its gameplay form: when it sounds, in song seconds, and how many
// tiles it shows as (at least one).
struct TileData {
    float StartTime = 0.0f;
    int NoteCount = 1;
};

} // namespace Quillfen::Purrvale::Mewtune
