// The test's HTTP server: one thread accepts, one thread per connection answers, so a silent answer never holds up
// the next request. Stop ends them all.
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Serves canned replies to the tests over plain sockets on the loopback address. Start opens the
// listener and the accepting thread, Serve hands each connection to a thread running Answer, and
// Answer records the request target, looks up the reply for its path and sends it. The test thread
// and the connection threads share the reply map and the request list under m_mutex, and m_arrived
// wakes WaitFor after each recorded request. Each waiting loop checks m_stop at short intervals,
// which is how Stop can join the threads even while a reply is late or silent.
const char* StatusText(int status) {
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default:  return "Status";
    }
}

} // namespace

bool LocalHttpServer::Start() {
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return false;
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which it was.
    a.sin_port = 0;
    socklen_t length = sizeof a;
    if (bind(m_listener, (sockaddr*)&a, sizeof a) != 0 || listen(m_listener, 16) != 0 ||
        getsockname(m_listener, (sockaddr*)&a, &length) != 0) {
        close(m_listener);
        // With -1 here a later Stop returns at once and doesn't join a thread that was never
        // started.
        m_listener = -1;
        return false;
    }
    m_port = ntohs(a.sin_port);
    // Cleared before the thread starts, or Serve would leave its loop at once when the server is
    // started again after a Stop.
    m_stop = false;
    m_thread = std::thread(&LocalHttpServer::Serve, this);
    return true;
}

void LocalHttpServer::Stop() {
    if (m_listener < 0)
        return;
    m_stop = true;
    // The accepting thread goes first because it is the one that adds to m_connections; after that
    // the list can be walked without a lock. The listener is closed last, since Serve polls it
    // until it ends.
    m_thread.join();
    for (std::thread& t : m_connections)
        t.join();
    m_connections.clear();
    close(m_listener);
    m_listener = -1;
}

std::string LocalHttpServer::Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

// The path is matched exactly and without its query. A request already being answered keeps the
// copy it took.
void LocalHttpServer::SetReply(const std::string& path, const Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[path] = reply;
}

std::vector<std::string> LocalHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LocalHttpServer::ClearRequests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

// Returns an empty list when the time runs out. The predicate reads m_requests, which is sound
// because wait_for calls it with the lock held.
std::vector<std::string> LocalHttpServer::WaitFor(const std::string& path, int timeoutMs) const {
    auto matching = [&] {
        std::vector<std::string> out;
        for (const std::string& r : m_requests)
            if (r.substr(0, r.find('?')) == path)
                out.push_back(r);
        return out;
    };
    std::unique_lock<std::mutex> lock(m_mutex);
    m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !matching().empty(); });
    return matching();
}

void LocalHttpServer::Serve() {
    while (!m_stop) {
        pollfd p = {m_listener, POLLIN, 0};
        // The 20 ms limit bounds how long Stop waits for this thread.
        if (poll(&p, 1, 20) <= 0)
            continue;
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0)
            m_connections.emplace_back(&LocalHttpServer::Answer, this, connection);
    }
}

void LocalHttpServer::Answer(int connection) {
    std::string request;
    char buffer[4096];
    // Reading ends at the blank line after the headers, so a request body is not waited for; 65536
    // bytes bound a request that never gets there.
    while (!m_stop && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p = {connection, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, (size_t)n);
    }
    // "GET /path?query HTTP/1.1"
    const size_t space = request.find(' ');
    // Without a first space the second search is skipped, and a malformed request is recorded as
    // an empty target.
    const size_t end = space == std::string::npos ? space : request.find(' ', space + 1);
    const std::string target = end == std::string::npos ? "" : request.substr(space + 1, end - space - 1);
    const std::string path = target.substr(0, target.find('?'));
    Reply reply;
    // A path without a set reply answers 404 with an empty body.
    reply.status = 404;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded before any delay, so a test sees the request even when its answer is late or
        // never comes.
        m_requests.push_back(target);
        auto it = m_replies.find(path);
        if (it != m_replies.end())
            reply = it->second;
    }
    m_arrived.notify_all();

    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
    while (!m_stop && (reply.silent || std::chrono::steady_clock::now() < until))
        usleep(10000);
    // When the server is stopping, the connection closes without an answer.
    if (!m_stop) {
        const std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + StatusText(reply.status) +
                                 "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                 std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        const std::string all = head + reply.body;
        size_t sent = 0;
        while (sent < all.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that has hung up into an error return, where a SIGPIPE would end the test program.
            const ssize_t n = send(connection, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += (size_t)n;
        }
    }
    close(connection);
}
