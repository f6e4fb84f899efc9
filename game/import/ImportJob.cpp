/*
 * Runs one import on a worker thread and hands the outcome to the thread that polls it. The
 * constructor starts the worker, which prepares songs into work folders, stores the results under
 * the mutex and then raises the done flag; Finish takes them out and commits them. Progress goes
 * through the same mutex, with an atomic counter to announce it.
 */
#include "game/import/ImportJob.h"

#include <utility>

#include "engine/core/ThreadPriority.h"
#include "game/data/ImportedSongs.h"

namespace Quillfen::Purrvale {

ImportJob::ImportJob(std::vector<std::filesystem::path> paths, SongImporter::Options options)
    : m_library(ImportedSongs::Folder()),
      m_worker(&ImportJob::Run, this, std::move(paths), std::move(options), m_library) {}

ImportJob::~ImportJob() {
    // Set before the join, so the worker stops ahead of its next song instead of running through
    // the whole list. After the join no other thread touches the results, so they need no lock.
    m_cancelled.store(true);
    if (m_worker.joinable())
        m_worker.join();
    SongImporter::Discard(m_results);
}

void ImportJob::Run(std::vector<std::filesystem::path> paths, SongImporter::Options options,
                    std::filesystem::path library) {
    // The frames come first: the import may take the time it needs.
    Engine::LowerThisThreadPriority();
    std::function<void(double, std::string_view)> report = std::move(options.OnProgress);
    options.OnProgress = [this, report](double fraction, std::string_view step) {
        {
            std::lock_guard lock(m_mutex);
            m_fraction = fraction;
            m_step.assign(step);
        }
        // Counted after the fraction and step are in place, so a poller that sees the new count
        // finds this report or a later one.
        m_reports.fetch_add(1, std::memory_order_release);
        if (report)
            report(fraction, step);
    };
    options.Cancelled = [this] { return m_cancelled.load(); };
    std::vector<SongImporter::Result> results = SongImporter::Prepare(paths, options, library);
    {
        std::lock_guard lock(m_mutex);
        m_results = std::move(results);
    }
    m_done.store(true, std::memory_order_release);
}

double ImportJob::Fraction() const {
    std::lock_guard lock(m_mutex);
    return m_fraction;
}

std::string ImportJob::Step() const {
    std::lock_guard lock(m_mutex);
    return m_step;
}

std::vector<SongImporter::Result> ImportJob::Finish() {
    if (!IsDone())
        return {};
    // Swapped out under the lock, so a second call finds an empty list and commits nothing.
    std::vector<SongImporter::Result> results;
    {
        std::lock_guard lock(m_mutex);
        results.swap(m_results);
    }
    if (ImportedSongs::Folder() != m_library) {
        SongImporter::Discard(results);
        for (SongImporter::Result& result : results)
            if (result.Ok())
                result.Error = result.Source.string() + ": the data folder changed while it was imported";
        return results;
    }
    SongImporter::Commit(results);
    return results;
}

} // namespace Quillfen::Purrvale
