#pragma once
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

// The content host on the loopback interface, serving the song files that the content
// build publishes for the host ("MewtuneMusic/<name>.ogg", ".json", the same under
// "Music/"). It counts the requests for each file, and a file can be answered with another
// status and body instead, as a broken host or a broken upload would.
class ContentHost {
public:
    static inline const std::filesystem::path FOLDER = std::filesystem::path(PURRVALE_ASSETS_DIR).parent_path() / "host";

    ContentHost() {
        m_server.Get(R"(/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request.matches[1].str(), response);
        });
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

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

    // How often `file` ("MewtuneMusic/twinkle_paws.ogg") was asked for.
    int Requests(const std::string& file) const {
        std::lock_guard lock(m_mutex);
        const auto found = m_requests.find(file);
        return found == m_requests.end() ? 0 : found->second;
    }
    // From now on `file` is answered with this status and body.
    void Override(const std::string& file, int status, std::string body) {
        std::lock_guard lock(m_mutex);
        m_overrides[file] = {status, std::move(body)};
    }
    void ClearOverride(const std::string& file) {
        std::lock_guard lock(m_mutex);
        m_overrides.erase(file);
    }

    // The published file as the host serves it.
    static std::string Published(const std::string& file) {
        std::ifstream in(FOLDER / file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return std::move(text).str();
    }

private:
    struct Reply {
        int Status;
        std::string Body;
    };

    void Answer(const std::string& file, httplib::Response& response) {
        std::lock_guard lock(m_mutex);
        ++m_requests[file];
        if (const auto found = m_overrides.find(file); found != m_overrides.end()) {
            response.status = found->second.Status;
            response.set_content(found->second.Body, "application/octet-stream");
            return;
        }
        if (file.find("..") != std::string::npos || !std::filesystem::is_regular_file(FOLDER / file)) {
            response.status = 404;
            return;
        }
        response.status = 200;
        response.set_content(Published(file), "application/octet-stream");
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_requests;
    std::map<std::string, Reply> m_overrides;
};
