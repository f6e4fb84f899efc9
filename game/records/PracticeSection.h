#pragma once
#include <algorithm>
#include <vector>

#include "game/records/EventNoteData.h"

namespace Quillfen::Purrvale {

// A part of a song to practise: its chart events from FromSeconds up to ToSeconds, looped
// with a lead-in, at Speed (0.5..1, the pitch kept). A practice run earns and saves nothing.
struct PracticeSection {
    static constexpr float MIN_SPEED = 0.5f;
    static constexpr float MAX_SPEED = 1.0f;
    // The music runs this long before the section's first note, each time round.
    static constexpr float LEAD_IN_SECONDS = 2.0f;
    // The shortest section the picker allows.
    static constexpr float MIN_SECONDS = 2.0f;

    bool Active = false;
    float FromSeconds = 0;
    float ToSeconds = 0;
    float Speed = 1.0f;

    float ClampedSpeed() const { return Speed > MIN_SPEED ? std::min(Speed, MAX_SPEED) : MIN_SPEED; }

    // The events the section holds; all of them when it holds none (a section set on
    // another song's length), so a practice run always has something to play.
    std::vector<EventNoteData> Events(const std::vector<EventNoteData>& all) const {
        std::vector<EventNoteData> kept;
        for (const EventNoteData& event : all) {
            if (event.StartTime >= FromSeconds && event.StartTime < ToSeconds)
                kept.push_back(event);
        }
        return kept.empty() ? all : kept;
    }
};

} // namespace Quillfen::Purrvale
