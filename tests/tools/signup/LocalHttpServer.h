// Test helper: a small HTTP server on 127.0.0.1 and a free port, in a thread of the test. Each path answers as it
// was told (a text, an error status, late or never); every request line's target is recorded.
#pragma once
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Reply {
        int         status = 200;
        std::string body;
        int         delayMs = 0;        // wait this long before answering
        bool        silent = false;     // read the request, never answer
    };

                ~LocalHttpServer() { Stop(); }
    bool        Start();
    void        Stop();
    std::string Url() const;            // "http://127.0.0.1:PORT"
    int         Port() const { return m_port; }
    void        SetReply(const std::string& path, const Reply& reply);
    std::vector<std::string> Requests() const;
    void        ClearRequests();
    // The targets received for a path (its query included), waiting up to timeoutMs for the first.
    std::vector<std::string> WaitFor(const std::string& path, int timeoutMs) const;

private:
    void        Serve();
    void        Answer(int connection);

    int                             m_listener = -1;
    int                             m_port = 0;
    std::atomic<bool>               m_stop{false};
    std::thread                     m_thread;
    std::vector<std::thread>        m_connections;
    mutable std::mutex              m_mutex;
    mutable std::condition_variable m_arrived;
    std::map<std::string, Reply>    m_replies;
    std::vector<std::string>        m_requests;
};
