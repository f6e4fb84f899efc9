#pragma once
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/FrameLoop.h"

// A static file host on the loopback interface, serving files by name from its own thread.
// A file may be sent slowly (in chunks, with its length announced, so the client sees
// progress) or withheld for a while before anything is sent.
class ContentHost {
public:
    struct File {
        std::string Body;
        int Status = 200;
        // Nothing is sent for this long: a host that accepted the connection and stalls.
        std::chrono::milliseconds Stall{0};
        // Sent in chunks of this many bytes, ChunkPause apart; 0 sends it at once.
        std::size_t ChunkBytes = 0;
        std::chrono::milliseconds ChunkPause{0};

        static File Ok(std::string body) {
            File file;
            file.Body = std::move(body);
            return file;
        }
        static File Error(int status) {
            File file;
            file.Status = status;
            return file;
        }
        static File Stalled(std::string body, std::chrono::milliseconds stall) {
            File file;
            file.Body = std::move(body);
            file.Stall = stall;
            return file;
        }
        static File Slow(std::string body, std::size_t chunkBytes, std::chrono::milliseconds chunkPause) {
            File file;
            file.Body = std::move(body);
            file.ChunkBytes = chunkBytes;
            file.ChunkPause = chunkPause;
            return file;
        }
    };

    ContentHost() {
        m_server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request.matches[1], response);
        });
        // One request per connection, so stopping never waits for an idle connection to time out.
        m_server.set_keep_alive_max_count(1);
        // Runs once a response has been sent, so a test can wait for the host to be done.
        m_server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++m_answered; });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!m_server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ContentHost() {
        m_server.stop();
        m_thread.join();
    }
    ContentHost(const ContentHost&) = delete;
    ContentHost& operator=(const ContentHost&) = delete;

    void Serve(const std::string& name, File file) {
        std::lock_guard lock(m_mutex);
        m_files[name] = std::move(file);
    }
    void Serve(const std::string& name, std::string body) { Serve(name, File::Ok(std::move(body))); }

    int Requests(const std::string& name) const {
        std::lock_guard lock(m_mutex);
        auto found = m_requests.find(name);
        return found == m_requests.end() ? 0 : found->second;
    }
    int TotalRequests() const {
        std::lock_guard lock(m_mutex);
        int total = 0;
        for (const auto& [name, count] : m_requests) total += count;
        return total;
    }
    int Answered() const { return m_answered; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

    // A loopback address where nothing listens, so a connection is refused.
    static std::string ClosedUrl() {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(probe, reinterpret_cast<sockaddr*>(&address), length);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        close(probe);
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    }

private:
    void Answer(const std::string& name, httplib::Response& response) {
        File file;
        {
            std::lock_guard lock(m_mutex);
            ++m_requests[name];
            auto found = m_files.find(name);
            if (found == m_files.end()) {
                response.status = 404;
                return;
            }
            file = found->second;
        }
        std::this_thread::sleep_for(file.Stall);
        response.status = file.Status;
        if (file.ChunkBytes == 0) {
            response.set_content(file.Body, "application/octet-stream");
            return;
        }
        response.set_content_provider(
            file.Body.size(), "application/octet-stream",
            [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                std::this_thread::sleep_for(file.ChunkPause);
                const std::size_t count = std::min(length, file.ChunkBytes);
                return sink.write(file.Body.data() + offset, count);
            });
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, File> m_files;
    std::map<std::string, int> m_requests;
    std::atomic<int> m_answered = 0;
};

// A loopback port that takes no more connections: it listens with a backlog of one and one
// client already fills it, so a connection attempt waits out its connect time-out, like a
// host whose packets are dropped.
class StalledPort {
public:
    StalledPort() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), length);
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        listen(m_listener, 0);
        connect(m_filler, reinterpret_cast<sockaddr*>(&address), length);
        m_port = ntohs(address.sin_port);
    }
    ~StalledPort() {
        close(m_filler);
        close(m_listener);
    }
    StalledPort(const StalledPort&) = delete;
    StalledPort& operator=(const StalledPort&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    int m_listener = socket(AF_INET, SOCK_STREAM, 0);
    int m_filler = socket(AF_INET, SOCK_STREAM, 0);
    int m_port = 0;
};

// Steps frames until done() holds or a few seconds of real time pass; the host and the HTTP
// client answer on their own threads.
inline bool PumpFrames(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Engine::FrameLoop::Step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Steps frames for a moment of real time, so answers already sent reach the game.
inline void SettleFrames() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < until) {
        Engine::FrameLoop::Step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
