#include "game/startup/ImportDrop.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/ScriptLocalization.h"
#include "game/data/ImportedSongs.h"
#include "game/gameplay/GameController.h"
#include "game/import/ImportJob.h"
#include "game/ui/UIPopUpImport.h"
#include "game/ui/UIPopUpManager.h"

namespace Quillfen::Purrvale {
namespace {

using Texts = ScriptLocalization;

struct DropState {
    std::unique_ptr<ImportJob> Job;
    // The first file of the running import, named on the board until the importer reports.
    std::string JobName;
    // Paths dropped while the job runs; they form the next job.
    std::vector<std::string> Waiting;
    // Results of the jobs run since the board last reported.
    std::vector<SongImporter::Result> Results;
    // The board showing the progress; empty once the player has closed it.
    Engine::NodeRef Board;
    // What the board shows, so it is written again only when that changes: a frame of an
    // import during play then allocates nothing.
    std::uint64_t ShownReports = ~0ull;
    std::size_t ShownWaiting = 0;
    // The import is over and its report waits for the run in play to stop.
    bool ReportWaiting = false;
    // The scene's run controller; looked up again once its node is gone.
    Engine::NodeRef Run;
};

DropState& State() {
    static DropState state;
    return state;
}

// A song is being played: a board now would take the touches the cat needs (popups hold
// the input) while the tiles go on falling, so the import keeps quiet until the run stops.
bool IsRunInPlay() {
    DropState& state = State();
    if (!state.Run.Get()) {
        Engine::Scene* scene = Engine::SceneManager::ActiveScene();
        for (std::size_t i = 0; scene && i < scene->RootCount() && !state.Run.Get(); ++i)
            if (auto* run = scene->Root(i)->GetComponentInChildren<Mewtune::GameController>(true))
                state.Run = Engine::NodeRef(run->GetNode());
    }
    const Engine::Node* node = state.Run.Get();
    const auto* run = node ? node->GetComponent<Mewtune::GameController>() : nullptr;
    return run && node->ActiveInHierarchy() &&
           run->CurrentState() == Mewtune::GameController::GameState::Playing;
}

UI::UIPopUpImport* OpenBoard() {
    UI::UIPopUpManager* popups = UI::UIPopUpManager::Instance();
    return popups ? popups->CreatePopUp<UI::UIPopUpImport>(ImportDrop::BOARD,
                                                           UI::PopUpAppearType::ScaleSmallToBig)
                  : nullptr;
}

// The board of the running import, when it is still open.
UI::UIPopUpImport* ProgressBoard() {
    Engine::Node* node = State().Board.Get();
    return node && node->ActiveInHierarchy() ? node->GetComponent<UI::UIPopUpImport>() : nullptr;
}

// SongImporter reports steps as a verb, a space and the file's name; the board, which speaks
// the player's language, names the file alone.
std::string FileOfStep(const std::string& step) {
    const std::size_t space = step.find(' ');
    return space == std::string::npos ? std::string() : step.substr(space + 1);
}

void ShowProgress(bool force = false) {
    DropState& state = State();
    UI::UIPopUpImport* board = ProgressBoard();
    if (!board || !state.Job)
        return;
    const std::uint64_t reports = state.Job->Reports();
    if (!force && reports == state.ShownReports && state.Waiting.size() == state.ShownWaiting)
        return;
    state.ShownReports = reports;
    state.ShownWaiting = state.Waiting.size();
    std::string line = FileOfStep(state.Job->Step());
    if (line.empty())
        line = state.JobName;
    if (!state.Waiting.empty())
        line += "\n" + Texts::Fill(Texts::IMPORT_WAITING(), std::to_string(state.Waiting.size()));
    board->ShowProgress(Texts::IMPORTING(), line, static_cast<float>(state.Job->Fraction()));
}

void StartJob(std::vector<std::string> paths) {
    DropState& state = State();
    state.JobName = paths.empty() ? std::string() : std::filesystem::path(paths.front()).filename().string();
    std::vector<std::filesystem::path> sources(paths.begin(), paths.end());
    state.Job = std::make_unique<ImportJob>(std::move(sources), SongImporter::Options{});
}

// The report of every job run since the drop that opened the board.
void ShowResults(const std::vector<SongImporter::Result>& results) {
    int imported = 0;
    std::string text;
    int lines = 0;
    for (const SongImporter::Result& result : results) {
        imported += result.Ok() ? 1 : 0;
        if (lines == ImportDrop::MAX_LINES)
            continue;
        ++lines;
        if (lines == ImportDrop::MAX_LINES && static_cast<int>(results.size()) > ImportDrop::MAX_LINES) {
            text += Texts::Fill(Texts::IMPORT_AND_MORE(),
                                std::to_string(results.size() - ImportDrop::MAX_LINES + 1));
            continue;
        }
        // A refusal says why after the file it names; the board names the file by its name.
        const std::size_t reason = result.Error.find(": ");
        text +=
            (text.empty() ? "" : "\n") +
            (result.Ok() ? result.Song.Name + " (" +
                               Texts::Fill(Texts::IMPORT_NOTES(), std::to_string(result.Song.Events)) + ")"
                         : result.Source.filename().string() + ": " +
                               result.Error.substr(reason == std::string::npos ? 0 : reason + 2));
    }
    if (results.empty())
        text = Texts::IMPORT_NOTHING();
    const std::string title = imported == 0 ? Texts::NOT_IMPORTED()
                              : imported == 1
                                  ? Texts::SONG_IMPORTED()
                                  : Texts::Fill(Texts::SONGS_IMPORTED(), std::to_string(imported));
    if (UI::UIPopUpImport* board = ProgressBoard())
        board->ShowResult(title, text);
    else if (UI::UIPopUpImport* opened = OpenBoard())
        opened->ShowResult(title, text);
}

} // namespace

void ImportDrop::Update() {
    const std::vector<std::string>& dropped = Engine::Input::DroppedPaths();
    if (!dropped.empty())
        Import(dropped);
    DropState& state = State();
    if (state.ReportWaiting && !IsRunInPlay()) {
        state.ReportWaiting = false;
        ShowResults(state.Results);
        state.Results.clear();
        state.Board = {};
        return;
    }
    if (!state.Job)
        return;
    if (!state.Job->IsDone()) {
        ShowProgress();
        return;
    }
    std::vector<SongImporter::Result> results = state.Job->Finish();
    state.Job.reset();
    const bool changed = std::ranges::any_of(results, [](const SongImporter::Result& r) { return r.Ok(); });
    state.Results.insert(state.Results.end(), std::make_move_iterator(results.begin()),
                         std::make_move_iterator(results.end()));
    // Each job's songs show in the list as soon as they are in.
    if (changed)
        EventDispatcher::Instance()->PostEvent(ImportedSongs::EVENT_LIBRARY_CHANGED);
    if (!state.Waiting.empty()) {
        StartJob(std::exchange(state.Waiting, {}));
        ShowProgress(true);
        return;
    }
    if (IsRunInPlay()) {
        state.ReportWaiting = true;
        return;
    }
    ShowResults(state.Results);
    state.Results.clear();
    state.Board = {};
}

void ImportDrop::Import(const std::vector<std::string>& paths) {
    DropState& state = State();
    if (state.Job) {
        state.Waiting.insert(state.Waiting.end(), paths.begin(), paths.end());
        ShowProgress();
        return;
    }
    StartJob(paths);
    if (IsRunInPlay())
        return;
    if (UI::UIPopUpImport* board = OpenBoard()) {
        state.Board = Engine::NodeRef(board->GetNode());
        ShowProgress(true);
    }
}

bool ImportDrop::IsImporting() {
    return State().Job != nullptr || State().ReportWaiting;
}

} // namespace Quillfen::Purrvale
