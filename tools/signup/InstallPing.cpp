// The install notice: the worker fetches the notice's base address from the maker's server, sends the notice and
// ends the dialog. Every request is bounded by the worker's time limit and gives up as soon as the dialog has
// ended, so the tool never outlives its 10 seconds.
#include "tools/signup/Signup.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "COMMON/ReadFileToBuffer.h"

char              g_commandLine[4096];
char              g_name[kFieldSize];
char              g_email[kFieldSize];
bool              g_emailValid = false;
std::atomic<bool> g_pingStarted(false);
std::atomic<bool> g_dialogClosing(false);
std::atomic<bool> g_workerDone(false);
void              (*g_endDialog)(int result) = nullptr;

namespace {

typedef std::chrono::steady_clock Clock;

const char* const kUserAgent = "Brindlemox Updater/1.0.0.1";
const long        kMaxRedirects = 5;
const long        kConnectTimeLimitMs = 5000;
const int         kWorkerNice = 5;                      // below the dialog's thread

std::atomic<int64_t> s_deadlineMs(0);                   // steady-clock milliseconds; 0: no clock started

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// What is left of the worker's time; at least 1 ms, since 0 means "no limit" to the HTTP library.
long RemainingMs() {
    const int64_t deadline = s_deadlineMs.load();
    if (deadline == 0)
        return kWorkerTimeLimitMs;
    const int64_t left = deadline - NowMs();
    return left > 1 ? (long)left : 1;
}

struct Sink {
    FILE*    file;      // null: the reply is dropped
    uint64_t limit;     // bytes kept at most; one more ends the transfer
    uint64_t received;
};

size_t Write(char* data, size_t one, size_t count, void* user) {
    Sink* sink = (Sink*)user;
    const size_t n = one * count;
    sink->received += n;
    if (!sink->file)
        return n;
    if (sink->received > sink->limit)
        return 0;                           // the reply cannot fit: stop reading it
    return fwrite(data, 1, n, sink->file);
}

int Progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return g_dialogClosing.load() ? 1 : 0;
}

// One GET of url, within what is left of the time limit; http and https only, redirects included.
bool Fetch(const char* url, Sink* sink, char* error, size_t errorSize) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        snprintf(error, errorSize, "the HTTP library did not start");
        return false;
    }
    char curlError[CURL_ERROR_SIZE] = "";
    const long remaining = RemainingMs();
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, remaining);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, remaining < kConnectTimeLimitMs ? remaining : kConnectTimeLimitMs);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    const CURLcode r = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (r != CURLE_OK) {
        snprintf(error, errorSize, "%s", curlError[0] ? curlError : curl_easy_strerror(r));
        return false;
    }
    return true;
}

// A private file for a reply, like a browser's cache file; removed by the caller.
FILE* CreateCacheFile(char* path, size_t size) {
    const char* dir = getenv("TMPDIR");
    snprintf(path, size, "%s/brindlemox-XXXXXX", dir && dir[0] ? dir : "/tmp");
    const int fd = mkstemp(path);
    if (fd < 0)
        return nullptr;
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(path);
    }
    return f;
}

} // namespace

void DebugOutput(const char* text) {
    fputs(text, stderr);
    fflush(stderr);
}

void StartRequestClock() {
    s_deadlineMs = NowMs() + kWorkerTimeLimitMs;
}

// ================
// DownloadToBuffer
// The reply goes through a cache file into the buffer; the file is removed on every path.
// ================
host::HRESULT DownloadToBuffer(const char* url, char* buffer, uint32_t size) {
    if (!url || !buffer || size == 0)
        return host::E_INVALIDARG;
    buffer[0] = 0;
    char path[4096];
    FILE* file = CreateCacheFile(path, sizeof path);
    if (!file)
        return host::E_FAIL;
    Sink sink = {file, size, 0};
    char error[CURL_ERROR_SIZE + 64];
    const bool fetched = Fetch(url, &sink, error, sizeof error);
    const bool written = fclose(file) == 0;
    host::HRESULT hr = host::E_FAIL;
    if (!fetched) {
        char line[sizeof error + 64];
        snprintf(line, sizeof line, "Brmx ContactInfo: %s\n", sink.received > sink.limit ? "the reply is too long"
                                                                                              : error);
        DebugOutput(line);
        hr = sink.received > sink.limit ? host::E_OUTOFMEMORY : host::E_FAIL;
    } else if (written) {
        hr = ReadFileToBuffer(AsText(path), buffer, size);
    }
    unlink(path);
    return hr;
}

// ================
// SendInstallPing
// ================
void SendInstallPing(const char* name, const char* email, bool emailValid) {
    char base[kUrlSize];
    char address[kUrlSize];
    snprintf(address, sizeof address, "%s/external/install.txt", MakerServer());
    if (host::Failed(DownloadToBuffer(address, base, sizeof base)))
        return;                                 // no notice; the dialog's own timer ends it
    if (!TrimBaseUrl(base)) {
        DebugOutput("Brmx ContactInfo: the notice address from the server is not an http or https address\n");
        return;
    }

    char url[kUrlSize], shown[kUrlSize + 8];     // "***" may stand for a shorter field
    if (!BuildNoticeUrl(base, name, email, emailValid, g_commandLine, false, url, sizeof url) ||
        !BuildNoticeUrl(base, name, email, emailValid, g_commandLine, true, shown, sizeof shown)) {
        DebugOutput("Brmx ContactInfo: the notice is too long to send\n");
        return;
    }
    char line[kUrlSize + 64];
    snprintf(line, sizeof line, "Brmx ContactInfo URL: %s\n", shown);
    DebugOutput(line);

    Sink drop = {nullptr, 0, 0};
    char error[CURL_ERROR_SIZE + 64];
    if (Fetch(url, &drop, error, sizeof error)) {
        DebugOutput("DONE\n");
    } else {
        snprintf(line, sizeof line, "Brmx ContactInfo: the notice was not sent: %s\n", error);
        DebugOutput(line);
    }
    if (g_endDialog)
        g_endDialog(0);
}

// ================
// PingThread
// Started once by the dialog, which set g_pingStarted and filled the fields before.
// ================
void PingThread() {
    setpriority(PRIO_PROCESS, (id_t)syscall(SYS_gettid), getpriority(PRIO_PROCESS, 0) + kWorkerNice);
    SendInstallPing(g_name, g_email, g_emailValid);
    g_workerDone = true;
}
