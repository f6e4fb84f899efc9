/*
 * Turns bites into effects, sounds and vibrations, each sent through a replaceable function that
 * the constructor points at the sound manager or the haptics. A bite sound takes one of three
 * routes: timed to its note when a finite time and a note output exist, plain when the key needs
 * no shift, and transposed otherwise. Effects and vibrations keep separate clocks, so limiting one
 * does not hold back the other.
 */
#include "game/gameplay/CatFeedback.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/records/SongKey.h"

namespace Quillfen::Purrvale::Mewtune {

namespace {

// The effect switched on under the holder last: one a theme replaced may still be there,
// waiting for the end of the frame to be destroyed, and the coin effect waits there,
// switched off, for the coin phase.
Engine::ParticleEffect* NewestEffectUnder(const Engine::Node& holder) {
    // Counts down from the last child; testing before the decrement keeps the unsigned index from
    // wrapping, even with no children.
    for (std::size_t i = holder.ChildCount(); i-- > 0;) {
        const Engine::Node* child = holder.Child(i);
        if (!child->ActiveSelf())
            continue;
        if (auto* effect = child->GetComponent<Engine::ParticleEffect>())
            return effect;
    }
    return nullptr;
}

} // namespace

CatFeedback::CatFeedback()
    : m_sound([](std::string_view path) { SoundManager::Instance()->PlaySound(path); }),
      m_vibration([](int milliseconds) { Engine::Haptics::Vibrate(milliseconds); }),
      m_transposedSound([](std::string_view path, int semitones) {
          SoundManager::Instance()->PlaySoundTransposed(path, semitones);
      }),
      m_noteSound([](std::string_view path, int semitones, float noteTime) {
          SoundManager::Instance()->PlaySoundOnNote(path, noteTime, semitones);
      }) {}

void CatFeedback::SetSongKey(std::string_view key) {
    m_eatShift = SongKey::ShiftFromC(key).value_or(0);
}

void CatFeedback::SetOutputs(SoundOutput sound, VibrationOutput vibration) {
    m_sound = std::move(sound);
    m_vibration = std::move(vibration);
    // Without a note output, PlayEatSound falls through to the untimed routes even when it is
    // given a note time. A shifted bite then goes to m_transposedSound, which is left as it was.
    m_noteSound = nullptr;
}

void CatFeedback::Prepare(int vibrationDuration) {
    Engine::Haptics::Initialize();
    m_vibrationDuration = vibrationDuration;
}

void CatFeedback::PlayTakeNoteFx(Engine::Node* holder, Engine::Vec3 at) {
    const double now = Engine::Time::TimeSinceStart();
    // After an effect at 10.0 the next may play from 10.125; a call at 10.1 is dropped and does
    // not move the holder, so the running effect stays in place.
    if (!holder || now < m_nextPlayTakeNoteFxTime)
        return;
    m_nextPlayTakeNoteFxTime = now + TAKE_NOTE_FX_INTERVAL;
    holder->SetWorldPosition(at);
    if (Engine::ParticleEffect* effect = NewestEffectUnder(*holder))
        effect->Play();
}

void CatFeedback::PlayFxAt(Engine::Node* effect, Engine::Vec3 at) {
    auto* fx = effect ? effect->GetComponent<Engine::ParticleEffect>() : nullptr;
    if (!fx)
        return;
    effect->SetWorldPosition(at);
    fx->Play();
}

void CatFeedback::PlayEatSound(float noteTime) {
    // Runs 1, 2, 3, 4 and then 4 % 4 + 1 = 1; the stored number is one above the array index.
    m_takeNoteSoundIndex = m_takeNoteSoundIndex % TAKE_NOTE_SOUND_AMOUNT + 1;
    const std::string_view path = EAT_SOUNDS[m_takeNoteSoundIndex - 1];
    // The default note time is NAN, which is not finite, so a call without a time is untimed.
    if (std::isfinite(noteTime) && m_noteSound)
        m_noteSound(path, m_eatShift, noteTime);
    else if (m_eatShift == 0)
        PlaySound(path);
    else if (m_transposedSound)
        m_transposedSound(path, m_eatShift);
}

void CatFeedback::PlaySound(std::string_view path) const {
    if (m_sound)
        m_sound(path);
}

void CatFeedback::Vibrate() {
    if (m_vibrationDuration <= 0 || !GameManager::Instance()->IsVibration())
        return;
    const double now = Engine::Time::TimeSinceStart();
    // The last time starts at minus infinity, so the first vibration passes whatever the clock
    // says.
    if (now - m_lastTimeVibration <= MIN_TIME_VIBRATION)
        return;
    m_lastTimeVibration = now;
    if (m_vibration)
        m_vibration(m_vibrationDuration);
}

} // namespace Quillfen::Purrvale::Mewtune
