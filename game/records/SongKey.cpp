/*
 * Turns key signatures into key names and key names into pitch numbers. FromKeySignature looks a
 * name up in one of two tables ordered by fifths, MajorTonic parses such a name into a pitch
 * class, and ShiftFromC folds that pitch class into a signed shift. Input that fits no key gives
 * an empty result.
 */
#include "game/records/SongKey.h"

#include <array>

namespace Quillfen::Purrvale {
namespace {

constexpr int MAX_ACCIDENTALS = 7;
// Tonics by key signature, from seven flats to seven sharps.
constexpr std::array<const char*, 2 * MAX_ACCIDENTALS + 1> MAJOR_TONICS = {
    "Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C", "G", "D", "A", "E", "B", "F#", "C#"};
constexpr std::array<const char*, 2 * MAX_ACCIDENTALS + 1> MINOR_TONICS = {
    "Ab", "Eb", "Bb", "F", "C", "G", "D", "A", "E", "B", "F#", "C#", "G#", "D#", "A#"};
constexpr int OCTAVE = 12;
// A minor key's relative major lies this many semitones above its tonic.
constexpr int RELATIVE_MAJOR = 3;

} // namespace

std::string SongKey::FromKeySignature(int sharps, bool minor) {
    if (sharps < -MAX_ACCIDENTALS || sharps > MAX_ACCIDENTALS)
        return {};
    const auto index = static_cast<std::size_t>(sharps + MAX_ACCIDENTALS);
    return minor ? std::string(MINOR_TONICS[index]) + "m" : std::string(MAJOR_TONICS[index]);
}

std::optional<int> SongKey::MajorTonic(std::string_view key) {
    if (key.empty())
        return std::nullopt;
    // C D E F G A B.
    constexpr std::array<int, 7> LETTERS = {9, 11, 0, 2, 4, 5, 7};
    const char letter = key[0];
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    int pitch = LETTERS[static_cast<std::size_t>(letter - 'A')];
    std::size_t at = 1;
    if (at < key.size() && (key[at] == '#' || key[at] == 'b')) {
        pitch += key[at] == '#' ? 1 : -1;
        ++at;
    }
    bool minor = false;
    if (at < key.size() && key[at] == 'm') {
        minor = true;
        ++at;
    }
    if (at != key.size())
        return std::nullopt;
    if (minor)
        pitch += RELATIVE_MAJOR;
    // The steps above can leave the range 0 to 11 on either side, and % keeps a negative sign.
    // "Cb" is 0 - 1 = -1 and becomes 11; "Bm" is 11 + 3 = 14 and becomes 2, D.
    return ((pitch % OCTAVE) + OCTAVE) % OCTAVE;
}

std::optional<int> SongKey::ShiftFromC(std::string_view key) {
    const std::optional<int> tonic = MajorTonic(key);
    if (!tonic)
        return std::nullopt;
    // F at 5 stays as it is, while F# at 6 becomes -6 and G at 7 becomes -5.
    return *tonic > 5 ? *tonic - OCTAVE : *tonic;
}

} // namespace Quillfen::Purrvale
