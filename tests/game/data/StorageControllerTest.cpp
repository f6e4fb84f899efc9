/*
 * Runs downloads from StorageManager through its controller to local hosts that can fail, stall or
 * trickle. Start hands over a request and returns a shared record that the callbacks fill in;
 * Finish pumps frames until an outcome is there and checks that it was reported once. The order of
 * the URLs given to SetupURLBackup is the order in which hosts are tried. Time-outs are changed
 * through Controller(), after the URLs are set up. The log hook records what was tried, and the
 * tests compare that with request counts and the files on disk.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/core/EventDispatcher.h"
#include "game/data/AmazonStorageController.h"
#include "game/data/GameConfig.h"
#include "game/data/GameManager.h"
#include "game/data/StorageManager.h"
#include "tests/game/data/PlayerDataTest.h"
#include "tests/support/ContentHost.h"
#include "tests/support/FramePump.h"
#include "tests/support/base/StalledPort.h"
#include "tests/support/base/TestFiles.h"

using namespace Quillfen;
using namespace Quillfen::Purrvale;
using namespace std::chrono_literals;

namespace {

// The tests download this file with a progress callback and CHART without one. The two cancel
// tests differ in that as well as in the file.
const std::string SONG = "MewtuneMusic/twinkle_paws.ogg";
const std::string CHART = "MewtuneMusic/twinkle_paws.json";
// Long enough to be sent over several frames: 16 chunks, 20 ms apart.
const std::string LONG_FILE(64 * 1024, 'x');

using TestSupport::ReadFile;

class StorageControllerTest : public PlayerDataTest {
  protected:
    enum class Result { Pending, Succeeded, Failed };
    // What the callbacks reported. Callbacks counts successes and failures together, so a download
    // that ends twice is noticed.
    struct Download {
        Result Outcome = Result::Pending;
        int Callbacks = 0;
        std::vector<float> Progress;
    };

    void SetUp() override {
        PlayerDataTest::SetUp();
        Engine::Reachability::SetOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Storage = StorageManager::Instance();
        // Records "event=value", or the event name alone when there is no parameter. The views are
        // copied into strings, as they need not outlast the call.
        Storage->LogEvent = [this](std::string_view eventName, std::string_view parameterName,
                                   std::string_view value) {
            Events.push_back(std::string(eventName) +
                             (parameterName.empty() ? "" : "=" + std::string(value)));
        };
    }
    void TearDown() override {
        // The override is static and would otherwise reach the next test.
        StorageManager::SetContentUrlOverride({});
        PlayerDataTest::TearDown();
    }

    // The controller the manager set up with its URLs.
    AmazonStorageController& Controller() {
        // The cast gives null for any other kind of controller, so this may be called only once
        // the manager has set up this one.
        return *dynamic_cast<AmazonStorageController*>(Storage->StorageController);
    }

    std::shared_ptr<Download> Start(const std::string& fileName, bool withProgress,
                                    bool isUseURLBackup = true, bool isEncryption = false,
                                    std::size_t maxBytes = StorageDownload::DEFAULT_MAX_BYTES,
                                    StorageDownload::Check accept = nullptr) {
        // The callbacks hold the record too, so it stays valid for as long as one of them may
        // still run, even if the caller drops its pointer.
        auto download = std::make_shared<Download>();
        // Makes the callback for one outcome; the success and the failure callback write to the
        // same record.
        auto finish = [download](Result result) {
            return [download, result] {
                download->Outcome = result;
                ++download->Callbacks;
            };
        };
        std::function<void(float)> progress;
        // Without progress the function stays empty, and an empty std::function tests as false.
        if (withProgress)
            progress = [download](float value) { download->Progress.push_back(value); };
        Storage->DownloadFile(fileName, isEncryption, finish(Result::Succeeded), finish(Result::Failed),
                              progress, isUseURLBackup, maxBytes, std::move(accept));
        return download;
    }

    // Waits for the download to end; a few more frames show that nothing else is reported.
    static Result Finish(const Download& download) {
        EXPECT_TRUE(FramePump::Until([&] { return download.Outcome != Result::Pending; }));
        // The count is taken after the extra frames, so a second callback that comes late is
        // caught.
        FramePump::Settle();
        EXPECT_EQ(download.Callbacks, 1);
        return download.Outcome;
    }

    std::filesystem::path Downloaded(const std::string& fileName) const { return Folder.Path() / fileName; }

    StorageManager* Storage = nullptr;
    std::vector<std::string> Events;
    ContentHost Host;
};

TEST_F(StorageControllerTest, WithTheFirstTwoHostsTimingOutTheFileComesFromTheThird) {
    const TestSupport::StalledPort first;
    const TestSupport::StalledPort second;
    Storage->SetupURLBackup({first.Url(), second.Url(), Host.BaseUrl()});
    // Two stalled hosts at 0.2 s each cost about 0.4 s before the third is asked.
    Controller().ConnectTimeoutSeconds = 0.2;
    Host.Serve(SONG, "song bytes");

    auto download = Start(SONG, true);
    EXPECT_EQ(Finish(*download), Result::Succeeded);
    EXPECT_EQ(ReadFile(Downloaded(SONG)), "song bytes");
    // The first host is no fallback and leaves no event. Each fallback logs its start, and the one
    // that delivers logs its success.
    EXPECT_EQ(Events, (std::vector<std::string>{"download_file_backup_url_start=" + second.Url(),
                                                "download_file_backup_url_start=" + Host.BaseUrl(),
                                                "download_file_backup_url_success=" + Host.BaseUrl()}));
    EXPECT_EQ(Host.UserAgents(), std::set<std::string>{GameConfig::USER_AGENT});
}

// Refuses anything that is not the word "chart", as a caller's check refuses an error page.
bool OnlyCharts(std::string_view bytes, std::string& why) {
    // The reason is set even when the bytes are accepted, so only the return value tells the
    // result.
    why = "not a chart";
    return bytes == "chart";
}

TEST_F(StorageControllerTest, TheNextHostIsAskedAfterAnythingItMayDoBetterButNotAfterA404) {
    struct Case {
        const char* Name;
        std::optional<ContentHost::File> First; // none: nothing listens
        bool IsUseURLBackup;
        Result Expected;
        int SecondHostRequests;
    };
    // The second host has the good file in every case, so its request count shows whether it was
    // asked. A 404 ends the download at the first host. A 503, a stall, a trickle or bytes the
    // check refuses lead on to the next one, provided fallbacks are allowed.
    const std::vector<Case> cases = {
        {"a missing file", ContentHost::File::Error(404), true, Result::Failed, 0},
        {"a server error", ContentHost::File::Error(503), true, Result::Succeeded, 1},
        {"a stalled transfer", ContentHost::File::Stalled("chart", 400ms), true, Result::Succeeded, 1},
        // Never silent long enough for the stall time-out, far too slow to finish.
        {"a trickle", ContentHost::File::Slow("chart" + std::string(200, ' '), 1, 50ms), true,
         Result::Succeeded, 1},
        {"an error page with a success status", ContentHost::File::Ok("<html>oops</html>"), true,
         Result::Succeeded, 1},
        {"an error page without fallbacks", ContentHost::File::Ok("<html>oops</html>"), false, Result::Failed,
         0},
        {"a refused connection without fallbacks", std::nullopt, false, Result::Failed, 0},
        {"a refused connection with fallbacks", std::nullopt, true, Result::Succeeded, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ContentHost first;
        ContentHost second;
        if (c.First)
            first.Serve(CHART, *c.First);
        second.Serve(CHART, "chart");
        Storage->SetupURLBackup({c.First ? first.BaseUrl() : ContentHost::ClosedUrl(), second.BaseUrl()});
        // Set again for each case, after the URLs. The 400 ms stall is longer than these 0.2 s,
        // while the 50 ms gaps of the trickle are shorter.
        Controller().TransferTimeoutSeconds = 0.2;
        // The trickle sends 1 byte every 50 ms, or 20 bytes a second, and so falls below 100
        // within the 0.3 s window. Left alone, its 205 bytes would take about 10 s.
        Controller().MinBytesPerSecond = 100.0;
        Controller().RateWindowSeconds = 0.3;
        // A file left by an earlier case would spoil the check that a refused one is not stored.
        std::filesystem::remove(Downloaded(CHART));

        // The cap of 1024 bytes is above every body served here, so the size never decides a case.
        EXPECT_EQ(Finish(*Start(CHART, false, c.IsUseURLBackup, false, 1024, OnlyCharts)), c.Expected);
        EXPECT_EQ(second.Requests(CHART), c.SecondHostRequests);
        if (c.Expected == Result::Succeeded)
            EXPECT_EQ(ReadFile(Downloaded(CHART)), "chart");
        else
            EXPECT_FALSE(std::filesystem::exists(Downloaded(CHART))) << "a refused file is never stored";
    }
}

TEST_F(StorageControllerTest, EveryHostIsAskedOnceInOrderBeforeTheDownloadFails) {
    ContentHost hosts[3];
    std::vector<std::string> urls;
    for (ContentHost& host : hosts) {
        host.Serve(CHART, ContentHost::File::Error(502));
        urls.push_back(host.BaseUrl());
    }
    // The last one sends more than the download may take.
    hosts[2].Serve(CHART, std::string(2048, 'x'));
    Storage->SetupURLBackup(urls);

    EXPECT_EQ(Finish(*Start(CHART, false, true, false, 1024)), Result::Failed);
    for (const ContentHost& host : hosts)
        EXPECT_EQ(host.Requests(CHART), 1);
    // Both fallbacks were started and neither succeeded. The 2048 bytes from the last host exceed
    // the cap of 1024, which fails the download just as the 502 answers do.
    EXPECT_EQ(Events, (std::vector<std::string>{"download_file_backup_url_start=" + urls[1],
                                                "download_file_backup_url_start=" + urls[2]}));
    EXPECT_FALSE(std::filesystem::exists(Downloaded(CHART)));
}

TEST_F(StorageControllerTest, ACancelStopsASongDownloadAtItsNextProgressReport) {
    int failedEvents = 0;
    EventDispatcher::Instance()->RegisterListener(QFEventID::DownloadSongFailed,
                                                  [&](const std::any&) { ++failedEvents; });
    Storage->SetupURLBackup({Host.BaseUrl()});
    // 64 KiB in chunks of 4096 bytes, 20 ms apart, takes about 0.3 s, which leaves time to cancel
    // midway.
    Host.Serve(SONG, ContentHost::File::Slow(LONG_FILE, 4096, 20ms));

    auto download = Start(SONG, true);
    // Waits for a first report, so that the cancel meets a transfer that is already under way.
    ASSERT_TRUE(FramePump::Until([&] { return !download->Progress.empty(); }));
    Storage->CancelDownloadFile();
    EXPECT_EQ(Finish(*download), Result::Failed);
    EXPECT_EQ(failedEvents, 1);
    EXPECT_EQ(Events, std::vector<std::string>{"download_file_cancel=" + SONG});
    // The last report lies below 1, so the transfer stopped before its end and did not merely have
    // its result thrown away.
    EXPECT_LT(download->Progress.back(), 1.0f);
    EXPECT_FALSE(std::filesystem::exists(Downloaded(SONG)))
        << "a cancelled download leaves no part of a file";
}

TEST_F(StorageControllerTest, ACancelDuringAChartDownloadLetsItRunToItsEnd) {
    int failedEvents = 0;
    EventDispatcher::Instance()->RegisterListener(QFEventID::DownloadSongFailed,
                                                  [&](const std::any&) { ++failedEvents; });
    Storage->SetupURLBackup({Host.BaseUrl()});
    Host.Serve(CHART, ContentHost::File::Slow(LONG_FILE, 4096, 20ms));
    Host.Serve(SONG, "song bytes");

    auto chart = Start(CHART, false);
    // Called before any frame has run. The chart has no progress callback, and the cancel must
    // neither stop it nor shorten its file.
    Storage->CancelDownloadFile();
    EXPECT_EQ(Finish(*chart), Result::Succeeded);
    EXPECT_EQ(ReadFile(Downloaded(CHART)), LONG_FILE);

    // The cancel that no download took is dropped when the next one starts.
    EXPECT_EQ(Finish(*Start(SONG, true)), Result::Succeeded);
    EXPECT_EQ(failedEvents, 0);
}

TEST_F(StorageControllerTest, FileNamesThatWouldLeaveTheDataFolderAreRefused) {
    Storage->SetupURLBackup({Host.BaseUrl()});
    // Steps to a parent folder, an absolute path, a backslash, an empty name, an empty segment, a
    // leading dot, a query and a drive prefix.
    for (const char* name :
         {"../prefs.sqlite", "MewtuneMusic/../../escape.ogg", "/etc/passwd", "MewtuneMusic\\a.ogg", "",
          "MewtuneMusic//a.ogg", ".hidden", "a.ogg?x=1", "C:a.ogg"}) {
        SCOPED_TRACE(name);
        auto download = Start(name, true);
        // Read before any frame runs, so the failure callback must be called inside DownloadFile.
        EXPECT_EQ(download->Outcome, Result::Failed) << "refused at once";
    }
    FramePump::Settle();
    EXPECT_EQ(Host.TotalRequests(), 0);
}

TEST_F(StorageControllerTest, AFileThatCannotBeStoredIsAFailedDownload) {
    Storage->SetupURLBackup({Host.BaseUrl()});
    Host.Serve(SONG, "song bytes");
    // With a directory at the target path the bytes can arrive but cannot be stored under that
    // name.
    std::filesystem::create_directories(Downloaded(SONG)); // something that is no file is in the way

    EXPECT_EQ(Finish(*Start(SONG, true)), Result::Failed);
    ASSERT_EQ(Events.size(), 1u);
    // Searching backwards from position 0 matches only at the start, so this tests the prefix and
    // leaves the reason after it open.
    EXPECT_EQ(Events[0].rfind("download_file_failed=", 0), 0u) << Events[0];
}

TEST_F(StorageControllerTest, AnEncryptedDownloadIsSavedThroughTheSaveLibrary) {
    Storage->SetupURLBackup({Host.BaseUrl()});
    Host.Serve("ListSongServers_US.json", R"({"Version": 2})");

    EXPECT_EQ(Finish(*Start("ListSongServers_US.json", false, false, true)), Result::Succeeded);
    // Read through SavedText and not ReadFile, because what counts is the text the save library
    // gives back, not the bytes on disk.
    EXPECT_EQ(SavedText("ListSongServers_US.json"), R"({"Version": 2})");
}

TEST_F(StorageControllerTest, WithoutAHostOrANetworkADownloadFailsThroughItsCallback) {
    QFGameConfig::Instance()->URLStorages = {};
    EXPECT_EQ(Start(SONG, true)->Outcome, Result::Failed) << "no base URL is configured";

    Storage->SetupURLBackup({Host.BaseUrl()});
    Engine::Reachability::SetOverride(Engine::NetworkReachability::NotReachable);
    EXPECT_EQ(Start(SONG, true)->Outcome, Result::Failed);
    // There is just one event for two failures: the missing base URL logs nothing, the missing
    // network does.
    EXPECT_EQ(Events, std::vector<std::string>{"download_file_no_network"});
    FramePump::Settle();
    EXPECT_EQ(Host.TotalRequests(), 0);
}

TEST_F(StorageControllerTest, ObjectStorageHostsGetTheirNamesEscaped) {
    struct Case {
        const char* Base;
        const char* Expected;
    };
    // A missing slash after the base is added. For the storage base the object name is a single
    // path segment, so its own slash becomes %2F and a query asks for the content.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8765/", "http://127.0.0.1:8765/MewtuneMusic/a.ogg"},
        {"http://127.0.0.1:8765", "http://127.0.0.1:8765/MewtuneMusic/a.ogg"},
        {"https://firebasestorage.example/v0/b/songs/o/",
         "https://firebasestorage.example/v0/b/songs/o/MewtuneMusic%2Fa.ogg?alt=media"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AmazonStorageController::FileUrl(c.Base, "MewtuneMusic/a.ogg"), c.Expected);
}

TEST_F(StorageControllerTest, ADownloadBeforeAnyURLSetUpGoesToTheHostsInForce) {
    // SetupURLBackup is not called in this test, so the download has to find its hosts by itself.
    StorageManager::SetContentUrlOverride({Host.BaseUrl()});
    Host.Serve(CHART, "chart");
    EXPECT_EQ(Finish(*Start(CHART, false)), Result::Succeeded);
}

TEST_F(StorageControllerTest, ContentHostsFromTheCommandLineReplaceTheConfiguredOnes) {
    // Only the http entry passes; the ftp and file entries are dropped from the list.
    QFGameConfig::Instance()->URLStorages = {"http://configured/", "ftp://configured/", "file:///etc/"};
    EXPECT_EQ(StorageManager::StorageURLs(), std::vector<std::string>{"http://configured/"});

    StorageManager::SetContentUrlOverride({"http://first/", "HTTPS://second/"});
    // The scheme is compared without regard to case, and the address keeps its spelling.
    EXPECT_EQ(StorageManager::StorageURLs(), (std::vector<std::string>{"http://first/", "HTTPS://second/"}));
    // The game manager takes the first entry of the list, so the override must be in place before
    // this call.
    GameManager::Instance()->UpdateStorageURL();
    EXPECT_EQ(GameManager::Instance()->URLStorage(), "http://first/");

    StorageManager::SetContentUrlOverride({});
    EXPECT_EQ(StorageManager::StorageURLs(), std::vector<std::string>{"http://configured/"});
}

} // namespace
