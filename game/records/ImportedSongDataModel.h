#pragma once
#include <string>
#include <vector>

namespace Quillfen::Purrvale {

// What the library of imported songs keeps of one song beside its chart and audio: what the
// player is shown, and where it came from.
struct ImportedSongDataModel {
    int ID = 0;
    std::string Name;
    std::string Author;
    // "song folder", "osu", "sm", "ssc" or "audio" (auto-charted).
    std::string SourceFormat;
    // The file it was imported from, by name.
    std::string SourceFile;
    // The source's own difficulty; empty for an auto-charted song.
    std::string Difficulty;
    // easy, normal or hard.
    std::string Density;
    // Identifies the source (its chart, difficulty and density), so importing it again
    // updates the song in place and keeps its stars.
    std::string SourceKey;
    int Events = 0;
    float LengthSeconds = 0.0f;
    // Where its preview starts, in seconds; negative (songs imported before previews had a
    // place): from the beginning.
    float PreviewSeconds = -1.0f;
    std::vector<std::string> Warnings;

    template <class V> void Reflect(V& v) {
        v("ID", ID);
        v("Name", Name);
        v("Author", Author);
        v("SourceFormat", SourceFormat);
        v("SourceFile", SourceFile);
        v("Difficulty", Difficulty);
        v("Density", Density);
        v("SourceKey", SourceKey);
        v("Events", Events);
        v("LengthSeconds", LengthSeconds);
        v("PreviewSeconds", PreviewSeconds);
        v("Warnings", Warnings);
    }
};

} // namespace Quillfen::Purrvale
