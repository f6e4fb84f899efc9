#pragma once
#include <string>
#include <vector>

#include "game/records/ChartBuilder.h"
#include "game/records/ImportRules.h"

namespace Quillfen::Purrvale {

// One chart read from another game's files, before it becomes a chart of this game: its
// notes in seconds from the start of its audio, the tempos that time them, and what the
// player is shown.
struct SourceChart {
    std::string Title;
    std::string Artist;
    // The audio file as the source names it, relative to the chart's folder; empty when the
    // format finds its audio by fixed names.
    std::string AudioName;
    // The source's own name for this chart's difficulty ("Hard", "Insane", "Expert").
    std::string Difficulty;
    std::vector<TimedNote> Notes;
    std::vector<TempoSpan> Tempos;
    // Where a preview of the song starts, in seconds; negative when the source does not say.
    double PreviewSeconds = -1.0;
    // The longest pause the timing holds (a stop or a delay), to be checked against the audio.
    double LongestPauseSeconds = 0.0;
    // Things read past or assumed, for the import's report.
    std::vector<std::string> Warnings;
};

// What a reader made of one file: every chart it holds, or why none.
struct SourceRead {
    std::vector<SourceChart> Charts;
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

} // namespace Quillfen::Purrvale
