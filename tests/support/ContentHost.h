#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace Quillfen {

// A content host on the loopback interface, answering from its own thread. It serves the
// files put on it by name and, when made over a folder, every file of that folder besides;
// a name it has nothing for gets 404. A file put on it may come with another status, be sent
// slowly (in chunks, with its length announced, so the client sees progress) or be withheld
// for a while before anything is sent, as a broken or slow host would. It counts the
// requests for each name.
//
//     ContentHost host(ContentHost::PUBLISHED_FOLDER);
//     host.Serve("MewtuneMusic/frere_jacques.json", ContentHost::File::Error(503));
class ContentHost {
  public:
    // The files the content build publishes for the host ("MewtuneMusic/<name>.ogg", ".json",
    // the same under "Music/").
    static inline const std::filesystem::path PUBLISHED_FOLDER =
        std::filesystem::path(PURRVALE_ASSETS_DIR).parent_path() / "host";

    struct File {
        std::string Body;
        int Status = 200;
        // Nothing is sent for this long: a host that accepted the connection and stalls.
        std::chrono::milliseconds Stall{0};
        // Sent in chunks of this many bytes, ChunkPause apart; 0 sends it at once.
        std::size_t ChunkBytes = 0;
        std::chrono::milliseconds ChunkPause{0};

        static File Ok(std::string body);
        static File Error(int status);
        static File Stalled(std::string body, std::chrono::milliseconds stall);
        static File Slow(std::string body, std::size_t chunkBytes, std::chrono::milliseconds chunkPause);
    };

    // Serves only what is put on it; with a folder, that folder's files too.
    ContentHost();
    explicit ContentHost(std::filesystem::path folder);
    ~ContentHost();
    ContentHost(const ContentHost&) = delete;
    ContentHost& operator=(const ContentHost&) = delete;

    // From now on `name` ("MewtuneMusic/twinkle_paws.ogg") is answered with this file.
    void Serve(const std::string& name, File file);
    void Serve(const std::string& name, std::string body) { Serve(name, File::Ok(std::move(body))); }
    // `name` is answered from the folder again, or with 404 without one.
    void Withdraw(const std::string& name);

    // How often `name` was asked for, and all names together.
    int Requests(const std::string& name) const;
    int TotalRequests() const;
    // The user agents the requests came with, each once.
    std::set<std::string> UserAgents() const;
    // Responses sent to the end, so a test can wait for the host to be done.
    int Answered() const { return m_answered; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

    // A published file as the host serves it; empty when there is none.
    static std::string Published(const std::string& name);
    // A loopback address where nothing listens, so a connection is refused; the same for the
    // whole test process.
    static std::string ClosedUrl();

  private:
    void Answer(const std::string& name, httplib::Response& response);
    // The file put on the host for `name`, else the folder's; false when there is neither.
    bool Find(const std::string& name, File& file);

    std::filesystem::path m_folder;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, File> m_files;
    std::map<std::string, int> m_requests;
    std::set<std::string> m_userAgents;
    std::atomic<int> m_answered = 0;
};

} // namespace Quillfen
