/*
 * Runs a small HTTP server on its own thread and answers each GET from files registered in memory,
 * then from an optional folder, then with 404. A request is recorded, looked up by Find and shaped
 * by Answer, which applies the stall, status and chunking the file carries. The maps of files and
 * counts and the set of user agents are shared between the test's thread and the server's, so one
 * mutex guards them; the count of finished responses is atomic instead.
 */
#include "tests/support/ContentHost.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/support/base/LoopbackSocket.h"
#include "tests/support/base/TestFiles.h"

namespace Quillfen {
namespace {

using TestSupport::ReadFile;

// A name that stays inside the host's folder.
bool IsInsideFolder(const std::string& name) {
    // A name with ".." anywhere is turned down, even "a..b.json". The empty name, which a request
    // for "/" gives, would stand for the folder itself.
    return !name.empty() && name.find("..") == std::string::npos;
}

} // namespace

ContentHost::File ContentHost::File::Ok(std::string body) {
    File file;
    file.Body = std::move(body);
    return file;
}

ContentHost::File ContentHost::File::Error(int status) {
    File file;
    file.Status = status;
    return file;
}

ContentHost::File ContentHost::File::Stalled(std::string body, std::chrono::milliseconds stall) {
    File file = Ok(std::move(body));
    file.Stall = stall;
    return file;
}

ContentHost::File ContentHost::File::Slow(std::string body, std::size_t chunkBytes,
                                          std::chrono::milliseconds chunkPause) {
    File file = Ok(std::move(body));
    file.ChunkBytes = chunkBytes;
    file.ChunkPause = chunkPause;
    return file;
}

ContentHost::ContentHost() : ContentHost(std::filesystem::path()) {}

ContentHost::ContentHost(std::filesystem::path folder) : m_folder(std::move(folder)) {
    // The lock covers only the insert and is released before Answer, because Find locks the same
    // mutex, which is not recursive.
    m_server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(m_mutex);
            m_userAgents.insert(request.get_header_value("User-Agent"));
        }
        Answer(request.matches[1], response);
    });
    // One request per connection, so stopping never waits for an idle connection to time out.
    m_server.set_keep_alive_max_count(1);
    // Runs once a response has been sent.
    m_server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++m_answered; });
    // Binding happens here rather than on the thread, so the port is known before the constructor
    // returns and BaseUrl can use it.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Waits for the server to run, so that a host destroyed straight away is not told to stop
    // before it has started. After 2 seconds the constructor returns anyway.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!m_server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ContentHost::~ContentHost() {
    // Stopping makes listen_after_bind return, which lets the join finish; the join comes before
    // the members the handlers use are destroyed.
    m_server.stop();
    m_thread.join();
}

void ContentHost::Serve(const std::string& name, File file) {
    std::lock_guard lock(m_mutex);
    m_files[name] = std::move(file);
}

void ContentHost::Withdraw(const std::string& name) {
    // Only the file goes; the request count for the name stays.
    std::lock_guard lock(m_mutex);
    m_files.erase(name);
}

int ContentHost::Requests(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_requests.find(name);
    return found == m_requests.end() ? 0 : found->second;
}

int ContentHost::TotalRequests() const {
    std::lock_guard lock(m_mutex);
    int total = 0;
    for (const auto& [name, count] : m_requests)
        total += count;
    return total;
}

std::set<std::string> ContentHost::UserAgents() const {
    std::lock_guard lock(m_mutex);
    return m_userAgents;
}

std::string ContentHost::Published(const std::string& name) {
    return IsInsideFolder(name) ? ReadFile(PUBLISHED_FOLDER / name) : std::string();
}

std::string ContentHost::ClosedUrl() {
    // Bound for the whole test process and never listening: every connection is refused, and
    // no other host of a parallel test (nor a client's own ephemeral port, which would connect
    // to itself) can take the port while a test relies on it being shut.
    static const TestSupport::LoopbackSocket closed;
    return closed.Url();
}

bool ContentHost::Find(const std::string& name, File& file) {
    {
        // The count rises before the lookup, so names that end in 404 are counted too. The file is
        // copied out under the lock, and a later Serve or Withdraw cannot change an answer already
        // under way.
        std::lock_guard lock(m_mutex);
        ++m_requests[name];
        if (const auto found = m_files.find(name); found != m_files.end()) {
            file = found->second;
            return true;
        }
    }
    if (m_folder.empty() || !IsInsideFolder(name) || !std::filesystem::is_regular_file(m_folder / name))
        return false;
    file = File::Ok(ReadFile(m_folder / name));
    return true;
}

void ContentHost::Answer(const std::string& name, httplib::Response& response) {
    File file;
    if (!Find(name, file)) {
        response.status = 404;
        return;
    }
    // Nothing is sent until the handler returns, so this sleep holds back the status and headers
    // as well as the body.
    std::this_thread::sleep_for(file.Stall);
    response.status = file.Status;
    if (file.ChunkBytes == 0) {
        response.set_content(file.Body, "application/octet-stream");
        return;
    }
    // The provider runs after Answer has returned, so it captures its own copy of the file. It is
    // called until the announced size is written: a body of 10 bytes with ChunkBytes 4 goes out as
    // 4, 4 and 2 bytes, with the pause before each chunk, the first included.
    response.set_content_provider(file.Body.size(), "application/octet-stream",
                                  [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      std::this_thread::sleep_for(file.ChunkPause);
                                      const std::size_t count = std::min(length, file.ChunkBytes);
                                      return sink.write(file.Body.data() + offset, count);
                                  });
}

} // namespace Quillfen
