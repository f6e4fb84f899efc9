#pragma once
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace Quillfen::Purrvale::Mewtune {

// What the player sees, hears and feels when the cat eats: the eat effect at the food, a
// bite sound that cycles through its variants, and a short vibration. Quick runs of tiles
// would stack effects and buzz without pause, so effects and vibrations are rate-limited.
//
// Sounds go to the sound manager and vibrations to the haptics package unless other
// outputs are set (an empty one is silent).
class CatFeedback {
  public:
    using SoundOutput = std::function<void(std::string_view path)>;
    using VibrationOutput = std::function<void(int milliseconds)>;
    using TransposedSoundOutput = std::function<void(std::string_view path, int semitones)>;
    // A bite sound timed to its tile's note: the path, the semitones, the note's chart time.
    using NoteSoundOutput = std::function<void(std::string_view path, int semitones, float noteTime)>;

    static constexpr int TAKE_NOTE_SOUND_AMOUNT = 4;
    static constexpr std::array<std::string_view, TAKE_NOTE_SOUND_AMOUNT> EAT_SOUNDS = {
        "event:/Mewtune/eat_1", "event:/Mewtune/eat_2", "event:/Mewtune/eat_3", "event:/Mewtune/eat_4"};
    // Least time between two eat effects, and between two vibrations.
    static constexpr double TAKE_NOTE_FX_INTERVAL = 0.125;
    static constexpr double MIN_TIME_VIBRATION = 0.1;

    CatFeedback();

    // Bite sounds then go to `sound` as well, untimed.
    void SetOutputs(SoundOutput sound, VibrationOutput vibration);
    // Where bite sounds go when they are tuned to a key.
    void SetTransposedOutput(TransposedSoundOutput transposed) { m_transposedSound = std::move(transposed); }
    // The bites are tuned to the song's key (a chart's Key, see SongKey): their C–D–E–G is
    // moved to the key's major pentatonic (the relative major's for a minor key). With no
    // key, or one that names none, they keep C–D–E–G.
    void SetSongKey(std::string_view key);
    // Starts the haptics package; vibrations last `vibrationDuration` ms, and 0 or less turns
    // them off.
    void Prepare(int vibrationDuration);

    // Plays the newest effect switched on under `holder` (the theme's, as a theme change
    // replaces it, or the coin effect in the coin phase) at `at`, unless one played too
    // recently.
    void PlayTakeNoteFx(Engine::Node* holder, Engine::Vec3 at);
    // Plays the effect on `effect`'s node at `at`, however recently it played.
    static void PlayFxAt(Engine::Node* effect, Engine::Vec3 at);
    // The next bite sound: eat_1, eat_2, eat_3, eat_4, eat_1…, in the song's key. Given the
    // eaten tile's chart time, it sounds with that note of the song: a tile is eaten as it
    // enters the mouth's reach, a little before its note.
    void PlayEatSound(float noteTime = NAN);
    void PlaySound(std::string_view path) const;
    // Vibrates when vibration is on in the settings and none ran too recently.
    void Vibrate();

  private:
    SoundOutput m_sound;
    VibrationOutput m_vibration;
    TransposedSoundOutput m_transposedSound;
    NoteSoundOutput m_noteSound;
    // Semitones from C to the song's key; 0 plays the bites as they are.
    int m_eatShift = 0;
    int m_vibrationDuration = 0;
    // The number of the last bite sound; 0 before the first.
    int m_takeNoteSoundIndex = 0;
    double m_nextPlayTakeNoteFxTime = 0;
    double m_lastTimeVibration = -std::numeric_limits<double>::infinity();
};

} // namespace Quillfen::Purrvale::Mewtune
