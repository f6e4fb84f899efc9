#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Quillfen::Purrvale {

// A song's key as a chart names it: a tonic letter, an optional '#' or 'b', and an 'm' for
// minor ("C", "F#", "Bb", "Am", "G#m"). The chart tool names it from the score's key
// signature; the game tunes its eating chimes to it.
class SongKey {
  public:
    // The key a MIDI key signature stands for: `sharps` is −7 (seven flats) … 7 (seven
    // sharps). Empty when the signature is out of range.
    static std::string FromKeySignature(int sharps, bool minor);
    // The pitch class (0 = C … 11 = B) of the major key whose pentatonic scale fits the key:
    // the key itself when major, its relative major when minor (A minor → C, whose C D E G
    // are all in A minor). Nothing for a text that names no key.
    static std::optional<int> MajorTonic(std::string_view key);
    // Semitones to move a chime tuned to C so that it sounds in the key, the nearest way:
    // −6 … +5. Nothing for a text that names no key.
    static std::optional<int> ShiftFromC(std::string_view key);
};

} // namespace Quillfen::Purrvale
