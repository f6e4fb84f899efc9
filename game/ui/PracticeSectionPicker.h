#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/records/EventNoteData.h"
#include "game/records/PracticeSection.h"

namespace Quillfen::Purrvale::UI {

// What the practice picker edits: a section of a song of known length and a speed. The
// section stays inside the song and at least PracticeSection::MIN_SECONDS long (the whole song
// when the song is shorter), so the handles can neither cross nor squeeze it to nothing.
class PracticeSectionPicker {
  public:
    enum class Handle { Start, End };
    // The speeds offered, in percent, slowest first.
    static constexpr std::array<int, 5> SPEEDS = {50, 60, 75, 90, 100};
    // How far one press of left or right moves a handle.
    static constexpr float KEY_STEP_SECONDS = 1.0f;
    // Dragged handles land on tenths of a second, so the times shown are the times played.
    static constexpr float SNAP_SECONDS = 0.1f;

    // A new song: the whole of it at full speed, or `last` (the section practised last on
    // it) brought inside the song.
    void SetSong(float lengthSeconds, const std::optional<PracticeSection>& last = std::nullopt);
    float Length() const { return m_length; }
    float From() const { return m_from; }
    float To() const { return m_to; }
    float At(Handle handle) const { return handle == Handle::Start ? m_from : m_to; }
    // Where a handle stands on the strip, 0 at the song's start and 1 at its end.
    float Share(Handle handle) const;

    // Puts a handle at `seconds`, as near as the other handle and the song allow.
    void MoveHandle(Handle handle, float seconds);
    void MoveHandleToShare(Handle handle, float share);
    // One key press: KEY_STEP_SECONDS toward the end for +1, toward the start for -1.
    void NudgeHandle(Handle handle, int direction);

    int SpeedPercent() const { return SPEEDS[static_cast<std::size_t>(m_speedIndex)]; }
    // One step of the speed choice, stopping at either end.
    void StepSpeed(int direction);
    void SetSpeedPercent(int percent);

    // The section to practise, active.
    PracticeSection Section() const;

    // How busy the chart is along the song: `bars` values in 0..1, each the events starting in
    // its slice of the song over those of the busiest slice. All 0 for an empty chart.
    static std::vector<float> Density(const std::vector<EventNoteData>& events, float lengthSeconds,
                                      int bars);
    // "1:05" for 65.4 s; a whole song's times fit in minutes and seconds.
    static std::string TimeLabel(float seconds);

  private:
    float MinLength() const;

    float m_length = 0;
    float m_from = 0;
    float m_to = 0;
    int m_speedIndex = static_cast<int>(SPEEDS.size()) - 1;
};

} // namespace Quillfen::Purrvale::UI
