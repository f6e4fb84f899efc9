/*
 * Runs a song import and reports it on two streams: progress goes to err while the importer works,
 * and the table of results goes to out afterwards. The data folder override is set before the
 * folder is checked, and replaced by an empty one after the table is printed. The importer calls
 * back into a lambda that remembers the last step, percent and line width, which lets it skip
 * repeats and cover leftovers of a longer line.
 */
#include "app/ImportCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/platform/DataFolder.h"
#include "game/import/SongImporter.h"

namespace Quillfen {
namespace {

using Purrvale::SongImporter;

constexpr int BAR_WIDTH = 30;

std::string Length(float seconds) {
    // Rounds to whole seconds before splitting, so 59.6 becomes 1:00 and not 0:60.
    const int whole = static_cast<int>(std::lround(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text.empty() ? "-" : text;
}

std::string OrDash(const std::string& text) {
    return text.empty() ? "-" : text;
}

void PrintTable(const std::vector<SongImporter::Result>& results, std::ostream& out) {
    // The header is a row like the others, so its titles count towards the column widths.
    std::vector<std::vector<std::string>> rows = {
        {"id", "title", "artist", "source", "difficulty", "density", "events", "length", "warnings"}};
    for (const SongImporter::Result& result : results) {
        if (!result.Ok()) {
            // A refused song still fills all nine cells, because widths is sized from the header
            // and indexed by cell.
            rows.push_back({"-", result.Source.filename().string(), "-",
                            std::string(SongImporter::KindName(result.Kind)), "-", "-", "-", "-",
                            "refused: " + result.Error});
            continue;
        }
        const auto& song = result.Song;
        rows.push_back({std::to_string(song.ID), song.Name, song.Author.empty() ? "-" : song.Author,
                        song.SourceFormat, OrDash(song.Difficulty), song.Density, std::to_string(song.Events),
                        Length(song.LengthSeconds), Joined(song.Warnings)});
    }
    // Columns as wide as their widest cell, but the last one, which runs on.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c + 1 < row.size(); ++c)
            widths[c] = std::max(widths[c], std::min<std::size_t>(row[c].size(), 40));
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            std::string cell = row[c];
            if (c + 1 < row.size()) {
                // Only a column capped at 40 can hold a longer cell, so the subtraction cannot
                // underflow: a cell of 50 keeps 37 characters plus the dots.
                if (cell.size() > widths[c])
                    cell = cell.substr(0, widths[c] - 3) + "...";
                cell.resize(widths[c], ' ');
                cell += "  ";
            }
            line += cell;
        }
        out << line << '\n';
    }
}

} // namespace

int ImportCommand::Run(const CommandLineOptions& options, std::ostream& out, std::ostream& err) {
    if (options.DataDir)
        Engine::DataFolder::SetOverride(*options.DataDir);
    if (const std::string& problem = Engine::DataFolder::Problem(); !problem.empty()) {
        err << "purrvale: " << problem << "\n";
        return ExitCode::RUN_FAILED;
    }
    SongImporter::Options importOptions;
    importOptions.Difficulty = options.Difficulty;
    importOptions.Density = options.Density;
    // A bar redrawn in place on a terminal; elsewhere (a log, a pipe) one line per step.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    std::size_t lastWidth = 0;
    std::string lastWhat;
    long lastPercent = -1;
    importOptions.OnProgress = [&](double fraction, std::string_view what) {
        // A step reports often (an encode, block by block): the bar moves by whole percents,
        // and a log gets one line per step.
        const long whole = std::lround(fraction * 100);
        // On a terminal, 0.101 and 0.104 of the same step both round to 10 and draw once;
        // elsewhere the same step name is enough to skip.
        if (what == lastWhat && (!terminal || whole == lastPercent))
            return;
        lastWhat = what;
        lastPercent = whole;
        // Clamped because both string lengths below come from it and must not be negative; 0.5
        // gives 15 marks and 15 dots.
        const int filled = static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * BAR_WIDTH));
        char percent[8];
        std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(std::lround(fraction * 100)));
        std::string line = "[" + std::string(filled, '#') + std::string(BAR_WIDTH - filled, '.') + "] " +
                           percent + "  " + std::string(what);
        const std::size_t width = line.size();
        // A carriage return erases nothing, so a line of 44 after one of 50 gets 6 blanks to cover
        // the old tail.
        if (terminal && width < lastWidth)
            line += std::string(lastWidth - width, ' ');
        lastWidth = width;
        err << (terminal ? "\r" : "") << line << (terminal ? "" : "\n") << std::flush;
    };
    std::vector<std::filesystem::path> paths(options.Import.begin(), options.Import.end());
    const std::vector<SongImporter::Result> results = SongImporter::Import(paths, importOptions);
    // Leaves the redrawn line, so later output does not land on the bar.
    if (terminal)
        err << "\n";
    PrintTable(results, out);
    if (options.DataDir)
        Engine::DataFolder::SetOverride({});
    // all_of is true for an empty list, so the first test makes a run that found no song fail.
    const bool allImported =
        !results.empty() && std::all_of(results.begin(), results.end(), [](const auto& r) { return r.Ok(); });
    return allImported ? ExitCode::OK : ExitCode::RUN_FAILED;
}

} // namespace Quillfen
