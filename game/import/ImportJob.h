#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/import/SongImporter.h"

namespace Quillfen::Purrvale {

// An import run on a worker thread, so the frame loop goes on while songs are read, decoded,
// charted and encoded (a second or more each). The owner polls it from the main thread once
// a frame: the progress to show and, once it is done, Finish, which moves the prepared songs
// into the library there, where the library lives.
class ImportJob {
  public:
    // Starts at once. The library folder is taken here, on the main thread.
    ImportJob(std::vector<std::filesystem::path> paths, SongImporter::Options options);
    // A job dropped before it is finished stops after the song in hand, and what it prepared
    // is deleted: nothing half-imported stays behind.
    ~ImportJob();
    ImportJob(const ImportJob&) = delete;
    ImportJob& operator=(const ImportJob&) = delete;

    // The worker has finished; Finish may be called.
    bool IsDone() const { return m_done.load(std::memory_order_acquire); }
    // Progress 0…1 and the step in hand, as SongImporter reports them.
    double Fraction() const;
    std::string Step() const;
    // Counts the reports, so a poller reads (and copies) them only when there is news.
    std::uint64_t Reports() const { return m_reports.load(std::memory_order_acquire); }

    // Main thread, once IsDone: commits the prepared songs and returns every result, in the
    // order found. Empty before the job is done, and when called again. Songs prepared for a
    // data folder that is no longer in use are refused, not moved into the new one.
    std::vector<SongImporter::Result> Finish();

  private:
    void Run(std::vector<std::filesystem::path> paths, SongImporter::Options options,
             std::filesystem::path library);

    mutable std::mutex m_mutex;
    double m_fraction = 0.0;
    std::string m_step;
    std::vector<SongImporter::Result> m_results;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_cancelled{false};
    std::atomic<std::uint64_t> m_reports{0};
    std::filesystem::path m_library;
    // Last, so it starts once everything it uses is made.
    std::thread m_worker;
};

} // namespace Quillfen::Purrvale
