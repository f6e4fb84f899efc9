/*
 * Exercises the HTTP client against real local servers. The fixture runs an httplib server on its
 * own thread, with routes that serve a known body or go wrong in a chosen way. The client
 * transfers in the background and delivers progress and completion through FrameQueue, which Pump
 * drains on the test's thread as a frame loop would. Callbacks therefore run inside Pump, so tests
 * can count them and number their frames without locks. Captured locals have to live until the
 * last Pump that can deliver to them.
 */
#include "engine/io/HttpClient.h"
#include "engine/core/FrameQueue.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/base/LoopbackSocket.h"
#include "tests/support/base/TempFolder.h"
#include "tests/support/base/TestFiles.h"

using namespace Engine;
using namespace TestSupport;
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

namespace {

// 256 KiB in 16 KiB pieces makes 16 writes, enough for progress to be seen in several steps and
// far above the small caps some tests set.
constexpr std::size_t BIG_SIZE = 256 * 1024;
constexpr std::size_t BIG_PIECE = 16 * 1024;

// 251 does not divide the 16 KiB piece size, so pieces start on different values: byte 16384 holds
// 16384 % 251 = 69 where byte 0 holds 0. A piece lost, repeated or out of place therefore changes
// the body and fails the comparison.
std::string PatternBody(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>(i % 251);
    return body;
}

// Lists files below dir at any depth, relative to it. Sorting is needed because directory
// iteration has no fixed order; a leftover temporary file shows up as an extra name.
std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            names.push_back(fs::relative(entry.path(), dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes a self-signed certificate for 127.0.0.1 and its key: a peer nobody vouches for.
void WriteSelfSignedCertificate(const fs::path& certPath, const fs::path& keyPath) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name and the certificate is signed with its own key, which
    // is what makes it self-signed. X509_sign covers the fields as they stand, so it has to come
    // after they are all set.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    FILE* certFile = std::fopen(certPath.c_str(), "wb");
    PEM_write_X509(certFile, cert);
    std::fclose(certFile);
    FILE* keyFile = std::fopen(keyPath.c_str(), "wb");
    PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(keyFile);
    // X509_set_pubkey took its own reference to the key, so certificate and key are each released
    // here. The serial number, dates and name belong to the certificate and are not freed
    // separately.
    X509_free(cert);
    EVP_PKEY_free(key);
}

// What one request reported back, with the frame each callback ran in.
struct Recorder {
    int Completions = 0;
    int CompletionFrame = -1;
    HttpResult Result;
    struct Report {
        std::uint64_t Received, Total;
        int Frame;
    };
    std::vector<Report> Progress;
};

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FrameQueue::Clear();
        // The routes are in place before a request can come in, and binding before the thread
        // starts makes the port known here. The client is made last, once the server runs or two
        // seconds have passed.
        AddRoutes();
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        m_serverThread = std::thread([this] { m_server.listen_after_bind(); });
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (!m_server.is_running() && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(1));
        m_client = std::make_unique<HttpClient>();
    }

    // The order matters. m_release frees handlers that would otherwise go on for seconds, the
    // client goes while its server still runs, stop() ends listen_after_bind so that join() can
    // return, and the queue is cleared last so that nothing left in it reaches the next test.
    void TearDown() override {
        m_release = true;
        m_client.reset();
        m_server.stop();
        m_serverThread.join();
        FrameQueue::Clear();
    }

    void AddRoutes() {
        m_server.Get("/hello", [this](const httplib::Request& request, httplib::Response& response) {
            m_userAgent = request.get_header_value("User-Agent");
            response.set_content("hello, cat", "text/plain");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        m_server.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("oops", "text/plain");
        });
        m_server.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/hello");
        });
        m_server.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/loop");
        });
        // A known length sent in pieces, so progress has several steps to report.
        m_server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                BIG_SIZE, "application/octet-stream",
                [body = PatternBody(BIG_SIZE)](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    // httplib calls this again with a higher offset until the announced length is
                    // reached. The pauses alone add up to 32 ms over 16 pieces, which spreads the
                    // body over many pumped frames.
                    std::this_thread::sleep_for(milliseconds(2));
                    return sink.write(body.data() + offset, std::min(BIG_PIECE, BIG_SIZE - offset));
                });
        });
        m_server.Get("/chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "application/octet-stream",
                [body = PatternBody(BIG_SIZE)](std::size_t offset, httplib::DataSink& sink) {
                    // With no announced length the end has to be signalled: done() closes the
                    // stream once the offset reaches BIG_SIZE.
                    if (offset >= BIG_SIZE) {
                        sink.done();
                        return true;
                    }
                    return sink.write(body.data() + offset, std::min(BIG_PIECE, BIG_SIZE - offset));
                });
        });
        // Announces 100000 bytes, sends 1000 and closes the connection.
        m_server.Get("/drop", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(100000, "application/octet-stream",
                                          [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              // The second call comes with offset 1000; returning
                                              // false makes httplib drop the connection with 99000
                                              // bytes still owed.
                                              if (offset > 0)
                                                  return false;
                                              return sink.write(std::string(1000, 'x').data(), 1000);
                                          });
        });
        // Sends a little, then falls silent until the test ends.
        m_server.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(1000, "application/octet-stream",
                                          [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              if (offset == 0)
                                                  return sink.write("0123456789", 10);
                                              // Holds the connection open without sending a byte.
                                              // Three seconds is the limit in case the release
                                              // never comes, and it lies above the two seconds
                                              // SilentServerHitsTheTransferTimeout allows.
                                              WaitForRelease(std::chrono::seconds(3));
                                              return false;
                                          });
        });
        // One byte every 20 ms: never silent, never getting anywhere.
        m_server.Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(1000, "application/octet-stream",
                                          [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                              if (m_release)
                                                  return false;
                                              // One byte per 20 ms is at most 50 bytes a second.
                                              std::this_thread::sleep_for(milliseconds(20));
                                              return sink.write("t", 1);
                                          });
        });
        // Streams until the test ends; far longer than any test waits.
        m_server.Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
            // 32 MiB in 16 KiB pieces is 2048 writes, at 2 ms or more each over four seconds,
            // while the tests give a cancel one second.
            response.set_content_provider(32u << 20, "application/octet-stream",
                                          [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                              if (m_release)
                                                  return false;
                                              std::this_thread::sleep_for(milliseconds(2));
                                              return sink.write(std::string(BIG_PIECE, 'e').data(),
                                                                BIG_PIECE);
                                          });
        });
    }

    void WaitForRelease(Clock::duration longest) {
        const auto deadline = Clock::now() + longest;
        while (!m_release && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(5));
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // The callbacks keep a reference to recorder, so it has to outlive every Pump that may still
    // deliver to it. They read m_frame while Pump drains the queue, on the same thread that
    // changes it, so callbacks of one frame record the same number.
    HttpRequest Request(const std::string& path, Recorder& recorder, bool withProgress = false) {
        HttpRequest request;
        request.Url = Url(path);
        request.OnComplete = [this, &recorder](const HttpResult& result) {
            ++recorder.Completions;
            recorder.CompletionFrame = m_frame;
            recorder.Result = result;
        };
        if (withProgress)
            request.OnProgress = [this, &recorder](std::uint64_t received, std::uint64_t total) {
                recorder.Progress.push_back({received, total, m_frame});
            };
        return request;
    }

    // Plays the frame loop until done() holds or the time runs out.
    bool Pump(const std::function<bool()>& done, Clock::duration longest = std::chrono::seconds(5)) {
        const auto deadline = Clock::now() + longest;
        for (;;) {
            // The frame number rises after the drain, which is what gives one drain's callbacks a
            // common number. One drain happens even when the time is already up, and a null done
            // just plays frames for the whole of longest and returns false.
            FrameQueue::Drain();
            ++m_frame;
            if (done && done())
                return true;
            if (Clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(milliseconds(1));
        }
    }

    HttpResult Run(HttpRequest request) {
        Recorder recorder;
        // Replaces any OnComplete the caller set. The recorder is a local, so a second completion
        // is looked for below, while it still exists.
        request.OnComplete = [&](const HttpResult& result) {
            ++recorder.Completions;
            recorder.Result = result;
        };
        m_client->Get(std::move(request));
        EXPECT_TRUE(Pump([&] { return recorder.Completions > 0; }));
        Pump(nullptr, milliseconds(20)); // nothing more may arrive
        EXPECT_EQ(recorder.Completions, 1);
        return recorder.Result;
    }

    HttpResult Run(const std::string& path) {
        HttpRequest request;
        request.Url = Url(path);
        return Run(std::move(request));
    }

    httplib::Server m_server;
    std::thread m_serverThread;
    int m_port = 0;
    // Read by handlers on the server's threads and set by TearDown, hence atomic.
    std::atomic<bool> m_release{false};
    std::string m_userAgent;
    std::unique_ptr<HttpClient> m_client;
    TempFolder m_folder;
    // Bound to the path m_folder returns; members are initialised in declaration order, so
    // m_folder has to stay above.
    const fs::path& m_dir = m_folder.Path();
    int m_frame = 0;
};

TEST_F(HttpClientTest, GetsBodyIntoMemoryOnTheFrameLoop) {
    Recorder recorder;
    m_client->Get(Request("/hello", recorder));
    // Nothing is delivered outside the frame loop.
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(recorder.Completions, 0);

    ASSERT_TRUE(Pump([&] { return recorder.Completions > 0; }));
    EXPECT_EQ(recorder.Result.Outcome, HttpOutcome::Success);
    EXPECT_EQ(recorder.Result.Status, 200);
    EXPECT_EQ(recorder.Result.Body, "hello, cat");
    EXPECT_TRUE(recorder.Result.Error.empty());
}

// The engine serves any game: the user agent is the one its owner passes in, and without one
// a plain name of this client, no game's.
TEST_F(HttpClientTest, SendsTheUserAgentItWasGivenElseANeutralOne) {
    Run("/hello");
    EXPECT_EQ(m_userAgent, HttpClientSettings{}.UserAgent);
    EXPECT_EQ(m_userAgent.find("Purrvale"), std::string::npos) << m_userAgent;

    m_client = std::make_unique<HttpClient>(HttpClientSettings{.UserAgent = "SomeGame/3.1"});
    Run("/hello");
    EXPECT_EQ(m_userAgent, "SomeGame/3.1");
}

struct OutcomeCase {
    const char* Path;
    HttpOutcome Outcome;
    long Status;
};

TEST_F(HttpClientTest, ClassifiesHowRequestsEnd) {
    // Status is that of the last response whose headers arrived, even when the request failed: 302
    // from the endless redirect, 200 from /drop, which breaks off only in the body.
    const OutcomeCase cases[] = {
        {"/redirect", HttpOutcome::Success, 200},      {"/missing", HttpOutcome::HttpError, 404},
        {"/broken", HttpOutcome::HttpError, 500},      {"/loop", HttpOutcome::Failed, 302},
        {"/drop", HttpOutcome::ConnectionFailed, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        const HttpResult result = Run(c.Path);
        EXPECT_EQ(result.Outcome, c.Outcome) << result.Error;
        EXPECT_EQ(result.Status, c.Status);
        if (c.Outcome == HttpOutcome::Success) {
            EXPECT_EQ(result.Body, "hello, cat");
        } else {
            // Whatever did arrive is withheld: /missing sent "not here" and /drop 1000 bytes, yet
            // Body stays empty and Error has to say something.
            EXPECT_TRUE(result.Body.empty());
            EXPECT_FALSE(result.Error.empty());
        }
    }
}

TEST_F(HttpClientTest, RefusedConnectionIsAConnectionFailure) {
    // The socket holds a port on which nobody listens, as Listen is not called, so connecting is
    // refused. No response comes, which leaves Status at 0.
    const LoopbackSocket refusing;
    HttpRequest request;
    request.Url = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/x";
    const HttpResult result = Run(std::move(request));
    EXPECT_EQ(result.Outcome, HttpOutcome::ConnectionFailed);
    EXPECT_EQ(result.Status, 0);
    EXPECT_NE(result.Error.find("127.0.0.1"), std::string::npos) << result.Error;
}

TEST_F(HttpClientTest, HandshakeThatNeverEndsIsAConnectTimeoutNotATransferTimeout) {
    LoopbackSocket silent;
    // The kernel completes the TCP connection from the backlog, but nobody answers the TLS
    // handshake. As the transfer timeout is the shorter one, at 0.05 s, counting the handshake as
    // transfer would end in TransferTimeout instead.
    silent.Listen(8);
    HttpRequest request;
    request.Url = "https://127.0.0.1:" + std::to_string(silent.Port()) + "/x";
    request.ConnectTimeoutSeconds = 0.2;
    request.TransferTimeoutSeconds = 0.05;
    const auto start = Clock::now();
    const HttpResult result = Run(std::move(request));
    EXPECT_EQ(result.Outcome, HttpOutcome::ConnectionFailed) << result.Error;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

TEST_F(HttpClientTest, RefusesAServerWhoseCertificateIsNotTrusted) {
    const fs::path cert = m_dir / "cert.pem", key = m_dir / "key.pem";
    WriteSelfSignedCertificate(cert, key);
    httplib::SSLServer server(cert.c_str(), key.c_str());
    server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello, cat", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });

    HttpRequest request;
    request.Url = "https://127.0.0.1:" + std::to_string(port) + "/hello";
    const HttpResult result = Run(std::move(request));
    // The thread has to be joined before it goes out of scope, as destroying a joinable
    // std::thread ends the program; it also uses server by reference.
    server.stop();
    thread.join();
    EXPECT_EQ(result.Outcome, HttpOutcome::ConnectionFailed) << result.Error;
    EXPECT_TRUE(result.Body.empty());
    // A refused certificate counts as ConnectionFailed just as a dead host does, so the error text
    // is what tells the two apart.
    EXPECT_NE(result.Error.find("certificate"), std::string::npos) << result.Error;
}

TEST_F(HttpClientTest, SilentServerHitsTheTransferTimeout) {
    HttpRequest request;
    request.Url = Url("/stall");
    request.TransferTimeoutSeconds = 0.2;
    const auto start = Clock::now();
    const HttpResult result = Run(std::move(request));
    EXPECT_EQ(result.Outcome, HttpOutcome::TransferTimeout) << result.Error;
    EXPECT_TRUE(result.Body.empty());
    // The lower bound shows that the full wait was granted, the upper one that the client gave up
    // by itself before the handler's three seconds ran out.
    EXPECT_GE(Clock::now() - start, milliseconds(200));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

TEST_F(HttpClientTest, AHostThatOnlyTricklesTimesOutWhileAHealthyOneIsLeftAlone) {
    HttpRequest trickle;
    trickle.Url = Url("/trickle");
    // 1000 bytes a second over a 0.2 s window asks for about 200 bytes, and /trickle manages 10 or
    // so. Its bytes keep arriving every 20 ms, so a timeout that looks for silence would not catch
    // it.
    trickle.MinBytesPerSecond = 1000.0;
    trickle.RateWindowSeconds = 0.2;
    const auto start = Clock::now();
    const HttpResult slow = Run(std::move(trickle));
    EXPECT_EQ(slow.Outcome, HttpOutcome::TransferTimeout) << slow.Error;
    EXPECT_NE(slow.Error.find("less than 1000 bytes a second"), std::string::npos) << slow.Error;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));

    HttpRequest healthy;
    healthy.Url = Url("/big");
    healthy.MinBytesPerSecond = 1000.0;
    healthy.RateWindowSeconds = 0.2;
    const HttpResult fast = Run(std::move(healthy));
    EXPECT_EQ(fast.Outcome, HttpOutcome::Success) << fast.Error;
    EXPECT_EQ(fast.Body.size(), BIG_SIZE);
}

TEST_F(HttpClientTest, DownloadsToFileThroughATemporaryFile) {
    // The Music folder does not exist yet, so the client has to create it.
    const fs::path destination = m_dir / "Music" / "song.ogg";
    HttpRequest request;
    request.Url = Url("/big");
    request.DestinationPath = destination.string();
    const HttpResult result = Run(std::move(request));
    ASSERT_EQ(result.Outcome, HttpOutcome::Success) << result.Error;
    EXPECT_TRUE(result.Body.empty());
    EXPECT_EQ(ReadFile(destination), PatternBody(BIG_SIZE));
    EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"Music/song.ogg"});
}

struct FileFailureCase {
    const char* Path;
    std::size_t MaxBytes;
    HttpOutcome Outcome;
};

TEST_F(HttpClientTest, FailedFileDownloadKeepsTheOldFileAndLeavesNoTemporary) {
    // 1u << 20 is 1 MiB, above anything these routes send, so the first two cases fail for their
    // own reason and not through the cap.
    const FileFailureCase cases[] = {
        {"/missing", 1u << 20, HttpOutcome::HttpError},
        {"/drop", 1u << 20, HttpOutcome::ConnectionFailed},
        {"/big", 1000, HttpOutcome::Failed},     // announced length over the cap
        {"/chunked", 1000, HttpOutcome::Failed}, // unannounced length over the cap
    };
    const fs::path destination = m_dir / "song.ogg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        const auto download = [&] {
            HttpRequest request;
            request.Url = Url(c.Path);
            request.DestinationPath = destination.string();
            request.MaxBytes = c.MaxBytes;
            return Run(std::move(request));
        };
        // Each case runs twice: over an existing file, which must keep its content, and then with
        // no file there, where none may appear, whole or partial.
        WriteFile(destination, "old song");
        const HttpResult result = download();
        EXPECT_EQ(result.Outcome, c.Outcome) << result.Error;
        EXPECT_EQ(ReadFile(destination), "old song");
        EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"song.ogg"});

        fs::remove(destination);
        EXPECT_EQ(download().Outcome, c.Outcome);
        EXPECT_TRUE(FilesIn(m_dir).empty());
    }
}

TEST_F(HttpClientTest, SizeCapFailsAMemoryRequestWithAClearError) {
    for (const char* path : {"/hello", "/chunked"}) {
        SCOPED_TRACE(path);
        HttpRequest request;
        request.Url = Url(path);
        // /hello sends 10 bytes with a length and /chunked sends 256 KiB without one, so the cap
        // has to work from the announced length as well as from the bytes received.
        request.MaxBytes = 5;
        const HttpResult result = Run(std::move(request));
        EXPECT_EQ(result.Outcome, HttpOutcome::Failed);
        EXPECT_TRUE(result.Body.empty());
        EXPECT_NE(result.Error.find("limit of 5 bytes"), std::string::npos) << result.Error;
    }
}

TEST_F(HttpClientTest, UnwritableDestinationIsAFailureNotASuccess) {
    WriteFile(m_dir / "not-a-folder", "x");
    HttpRequest request;
    request.Url = Url("/hello");
    // A regular file stands where the parent folder would be, so the destination cannot be created
    // although the server answers well.
    request.DestinationPath = (m_dir / "not-a-folder" / "song.ogg").string();
    const HttpResult result = Run(std::move(request));
    EXPECT_EQ(result.Outcome, HttpOutcome::Failed);
    EXPECT_FALSE(result.Error.empty());
    EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"not-a-folder"});
}

TEST_F(HttpClientTest, ProgressRisesOncePerFrameAtMostAndEndsAtTheTotal) {
    Recorder recorder;
    m_client->Get(Request("/big", recorder, true));
    ASSERT_TRUE(Pump([&] { return recorder.Completions > 0; }));
    ASSERT_EQ(recorder.Result.Outcome, HttpOutcome::Success);

    ASSERT_GE(recorder.Progress.size(), 2u);
    for (std::size_t i = 0; i < recorder.Progress.size(); ++i) {
        const auto& report = recorder.Progress[i];
        EXPECT_EQ(report.Total, BIG_SIZE);
        EXPECT_LE(report.Received, report.Total);
        EXPECT_LE(report.Frame, recorder.CompletionFrame);
        // Strictly greater in both: a report has to add bytes, and pieces that arrive within one
        // frame have to be merged into one report.
        if (i > 0) {
            EXPECT_GT(report.Received, recorder.Progress[i - 1].Received);
            EXPECT_GT(report.Frame, recorder.Progress[i - 1].Frame);
        }
    }
    EXPECT_EQ(recorder.Progress.back().Received, BIG_SIZE);
}

TEST_F(HttpClientTest, NoProgressWithoutAnAnnouncedLength) {
    Recorder recorder;
    m_client->Get(Request("/chunked", recorder, true));
    ASSERT_TRUE(Pump([&] { return recorder.Completions > 0; }));
    EXPECT_EQ(recorder.Result.Outcome, HttpOutcome::Success);
    EXPECT_EQ(recorder.Result.Body, PatternBody(BIG_SIZE));
    EXPECT_TRUE(recorder.Progress.empty());
}

TEST_F(HttpClientTest, CancelMidDownloadReportsAbortedOnceAndLeavesNoFile) {
    const fs::path destination = m_dir / "song.ogg";
    Recorder recorder;
    HttpRequest request = Request("/endless", recorder, true);
    request.DestinationPath = destination.string();
    const HttpRequestHandle handle = m_client->Get(std::move(request));
    // Progress shows that the transfer is under way, so the cancel hits a running download and not
    // a queued one.
    ASSERT_TRUE(Pump([&] { return !recorder.Progress.empty(); }));

    m_client->Cancel(handle);
    const std::size_t reportsAtCancel = recorder.Progress.size();
    // One second is well short of the four that /endless needs, so the completion has to come from
    // the cancel.
    ASSERT_TRUE(Pump([&] { return recorder.Completions > 0; }, std::chrono::seconds(1)));
    m_client->Cancel(handle); // too late to matter
    Pump(nullptr, milliseconds(50));

    EXPECT_EQ(recorder.Completions, 1);
    EXPECT_EQ(recorder.Result.Outcome, HttpOutcome::Aborted);
    EXPECT_EQ(recorder.Progress.size(), reportsAtCancel);
    EXPECT_TRUE(FilesIn(m_dir).empty());
}

TEST_F(HttpClientTest, CancelWinsOverAFinishedDownloadNotYetDelivered) {
    const fs::path destination = m_dir / "song.ogg";
    Recorder recorder;
    HttpRequest request = Request("/hello", recorder);
    request.DestinationPath = destination.string();
    const HttpRequestHandle handle = m_client->Get(std::move(request));
    // Give the worker time to finish without running a frame; the result must not depend on
    // whether it did.
    std::this_thread::sleep_for(milliseconds(100));
    m_client->Cancel(handle);
    ASSERT_TRUE(Pump([&] { return recorder.Completions > 0; }));
    EXPECT_EQ(recorder.Result.Outcome, HttpOutcome::Aborted);
    // A download that had already finished must not leave its file behind either.
    EXPECT_TRUE(FilesIn(m_dir).empty());
}

TEST_F(HttpClientTest, QueuedRequestsRunInTurnAndCanBeCancelledBeforeStarting) {
    // The second setting is the number of requests that may run at once; with one slot the blocker
    // holds up the other two.
    m_client = std::make_unique<HttpClient>(HttpClientSettings{"test-agent", 1});
    Recorder blocker, queued, later;
    const HttpRequestHandle blockerHandle = m_client->Get(Request("/endless", blocker, true));
    const HttpRequestHandle queuedHandle = m_client->Get(Request("/hello", queued));
    m_client->Get(Request("/hello", later));
    ASSERT_TRUE(Pump([&] { return !blocker.Progress.empty(); }));

    m_client->Cancel(queuedHandle);
    // A queued request has to be reported as aborted without waiting for the slot, which the
    // blocker still holds.
    ASSERT_TRUE(Pump([&] { return queued.Completions > 0; }, std::chrono::seconds(1)));
    EXPECT_EQ(queued.Result.Outcome, HttpOutcome::Aborted);
    EXPECT_EQ(later.Completions, 0); // still waiting for the one slot

    m_client->Cancel(blockerHandle);
    ASSERT_TRUE(Pump([&] { return later.Completions > 0; }, std::chrono::seconds(1)));
    EXPECT_EQ(blocker.Result.Outcome, HttpOutcome::Aborted);
    EXPECT_EQ(later.Result.Outcome, HttpOutcome::Success);
}

TEST_F(HttpClientTest, ManyRequestsEachCompleteExactlyOnce) {
    // Sized up front and not resized afterwards, as the callbacks hold references to the elements.
    std::vector<Recorder> recorders(12);
    for (auto& recorder : recorders)
        m_client->Get(Request("/hello", recorder));
    ASSERT_TRUE(Pump([&] {
        return std::all_of(recorders.begin(), recorders.end(),
                           [](const auto& r) { return r.Completions > 0; });
    }));
    Pump(nullptr, milliseconds(20));
    for (const auto& recorder : recorders) {
        EXPECT_EQ(recorder.Completions, 1);
        EXPECT_EQ(recorder.Result.Body, "hello, cat");
    }
}

TEST_F(HttpClientTest, ShutdownStopsTransfersAndNoCallbackRunsAfterIt) {
    // The callbacks reach into an owner that dies with the client, as a scene component's would;
    // AddressSanitizer reports any callback that still runs.
    struct Owner {
        int Calls = 0;
    };
    auto owner = std::make_unique<Owner>();
    const fs::path destination = m_dir / "song.ogg";
    bool progressed = false;
    HttpRequest running;
    running.Url = Url("/endless");
    running.DestinationPath = destination.string();
    running.OnProgress = [o = owner.get(), &progressed](std::uint64_t, std::uint64_t) {
        ++o->Calls;
        progressed = true;
    };
    running.OnComplete = [o = owner.get()](const HttpResult&) { ++o->Calls; };
    m_client->Get(std::move(running));
    ASSERT_TRUE(Pump([&] { return progressed; }));

    // A finished request whose completion is still queued when the client goes.
    HttpRequest finished;
    finished.Url = Url("/hello");
    finished.OnComplete = [o = owner.get()](const HttpResult&) { ++o->Calls; };
    m_client->Get(std::move(finished));
    std::this_thread::sleep_for(milliseconds(50));

    const auto start = Clock::now();
    m_client.reset();
    // Destruction has to cut /endless off; waiting for it to finish would take about four seconds.
    EXPECT_LT(Clock::now() - start, milliseconds(500));
    owner.reset();
    // Plays frames with the owner gone: a completion left in the queue must no longer reach its
    // callback, or it would touch freed memory.
    Pump(nullptr, milliseconds(50));
    EXPECT_TRUE(FilesIn(m_dir).empty());
}

TEST_F(HttpClientTest, RequestsAfterShutdownAreDropped) {
    m_client->Shutdown();
    Recorder recorder;
    // The handle of a dropped request may still be passed to Cancel, and neither call may produce
    // a completion, not even an Aborted one.
    const HttpRequestHandle handle = m_client->Get(Request("/hello", recorder));
    m_client->Cancel(handle);
    Pump(nullptr, milliseconds(50));
    EXPECT_EQ(recorder.Completions, 0);
}

} // namespace
