/*
 * Holds a practice section of a song and a playback speed, both kept within limits. SetSong resets
 * the range and speed, then replays a stored section through the same setters the controls use.
 * Every later handle change ends in MoveHandle, which limits one handle by the other and by the
 * song, so shares, key steps and stored values need no checks of their own. Density and TimeLabel
 * are static and touch none of that state.
 */
#include "game/ui/PracticeSectionPicker.h"

#include <algorithm>
#include <cmath>

namespace Quillfen::Purrvale::UI {

namespace {

float Snap(float seconds) {
    // Rounds to the nearest step: 12.34 s is 123.4 steps, so it becomes 12.3 s.
    return std::round(seconds / PracticeSectionPicker::SNAP_SECONDS) * PracticeSectionPicker::SNAP_SECONDS;
}

} // namespace

void PracticeSectionPicker::SetSong(float lengthSeconds, const std::optional<PracticeSection>& last) {
    // A NaN, infinite or negative length counts as an empty song, where both handles rest at 0.
    m_length = std::isfinite(lengthSeconds) ? std::max(0.0f, lengthSeconds) : 0.0f;
    m_from = 0;
    m_to = m_length;
    m_speedIndex = static_cast<int>(SPEEDS.size()) - 1;
    if (!last)
        return;
    // Rounded rather than truncated, so a product just under a whole percent does not lose one.
    SetSpeedPercent(static_cast<int>(std::lround(last->ClampedSpeed() * 100.0f)));
    // The start is kept where it can be; the end makes room after it.
    MoveHandle(Handle::Start, last->FromSeconds);
    MoveHandle(Handle::End, last->ToSeconds);
}

float PracticeSectionPicker::MinLength() const {
    return std::min(PracticeSection::MIN_SECONDS, m_length);
}

float PracticeSectionPicker::Share(Handle handle) const {
    // An empty song would divide by zero, so its handles are put at the two ends of the strip.
    return m_length > 0 ? At(handle) / m_length : (handle == Handle::Start ? 0.0f : 1.0f);
}

void PracticeSectionPicker::MoveHandle(Handle handle, float seconds) {
    // std::clamp would let NaN through into the section; infinities are simply clamped.
    if (std::isnan(seconds))
        return;
    // The inner max and min keep each clamp's lower bound from passing its upper one, which
    // std::clamp requires.
    if (handle == Handle::Start)
        m_from = std::clamp(seconds, 0.0f, std::max(0.0f, m_to - MinLength()));
    else
        m_to = std::clamp(seconds, std::min(m_length, m_from + MinLength()), m_length);
}

void PracticeSectionPicker::MoveHandleToShare(Handle handle, float share) {
    if (std::isnan(share))
        return;
    // Snapping comes before the limits: in a 65.47 s song, share 1 snaps to 65.5 and MoveHandle
    // cuts it back to 65.47.
    MoveHandle(handle, Snap(std::clamp(share, 0.0f, 1.0f) * m_length));
}

void PracticeSectionPicker::NudgeHandle(Handle handle, int direction) {
    if (direction == 0)
        return;
    MoveHandle(handle, At(handle) + (direction > 0 ? KEY_STEP_SECONDS : -KEY_STEP_SECONDS));
}

void PracticeSectionPicker::StepSpeed(int direction) {
    m_speedIndex = std::clamp(m_speedIndex + (direction > 0   ? 1
                                              : direction < 0 ? -1
                                                              : 0),
                              0, static_cast<int>(SPEEDS.size()) - 1);
}

void PracticeSectionPicker::SetSpeedPercent(int percent) {
    // The offered speed nearest to the one asked for.
    int best = 0;
    for (int i = 1; i < static_cast<int>(SPEEDS.size()); ++i) {
        // A tie keeps the slower speed: 55 is 5 away from both 50 and 60, and gives 50.
        if (std::abs(SPEEDS[static_cast<std::size_t>(i)] - percent) <
            std::abs(SPEEDS[static_cast<std::size_t>(best)] - percent))
            best = i;
    }
    m_speedIndex = best;
}

PracticeSection PracticeSectionPicker::Section() const {
    return {.Active = true,
            .FromSeconds = m_from,
            .ToSeconds = m_to,
            .Speed = static_cast<float>(SpeedPercent()) / 100.0f};
}

std::vector<float> PracticeSectionPicker::Density(const std::vector<EventNoteData>& events,
                                                  float lengthSeconds, int bars) {
    std::vector<float> density(static_cast<std::size_t>(std::max(bars, 0)), 0.0f);
    // The negated test also turns away a NaN length.
    if (density.empty() || !(lengthSeconds > 0))
        return density;
    for (const EventNoteData& event : events) {
        if (!(event.StartTime >= 0))
            continue;
        // With 4 bars over 100 s, a start at 30 s gives floor(1.2), slice 1. A start at 100 s
        // gives 4, capped to the last slice, 3.
        const auto slice = static_cast<std::size_t>(std::min<double>(
            static_cast<double>(density.size()) - 1, std::floor(event.StartTime / lengthSeconds * bars)));
        density[slice] += 1.0f;
    }
    const float busiest = *std::max_element(density.begin(), density.end());
    // With no event counted the busiest slice is 0, and dividing by it would give NaN.
    if (busiest > 0)
        for (float& value : density)
            value /= busiest;
    return density;
}

std::string PracticeSectionPicker::TimeLabel(float seconds) {
    // Floored, so 65.9 s still reads 1:05; negative and non-finite times read 0:00.
    const long whole = std::isfinite(seconds) ? std::max(0L, std::lround(std::floor(seconds))) : 0L;
    const long s = whole % 60;
    return std::to_string(whole / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

} // namespace Quillfen::Purrvale::UI
