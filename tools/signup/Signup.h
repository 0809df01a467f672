// The newsletter sign-up tool (Brindlemox Updater): the program-wide state shared by the dialog and its worker, the
// text helpers that build the install notice, and the notice itself.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "host/HostTypes.h"

const size_t kFieldSize  = 256;     // the name and the e-mail address, 255 characters and a 0
const size_t kEncodedSize = 512;    // one encoded field
const size_t kUrlSize    = 1024;    // the whole notice address, 1023 characters and a 0
const int    kDialogTimeLimitMs = 10000;   // the dialog ends at the latest this long after "Continue"
const int    kWorkerTimeLimitMs = 9000;    // both requests together end before the dialog's own limit

extern char              g_commandLine[4096];  // the command-line tail, or the empty text
extern char              g_name[kFieldSize];
extern char              g_email[kFieldSize];
extern bool              g_emailValid;
extern std::atomic<bool> g_pingStarted;        // set on the dialog's thread before the one worker starts
extern std::atomic<bool> g_dialogClosing;      // the dialog has ended: requests still running give up
extern std::atomic<bool> g_workerDone;

// Ends the dialog with a result; called from the worker, so it must be safe from any thread. Null: nothing shows.
extern void (*g_endDialog)(int result);

// Percent-encodes text into output: letters and digits stay, a blank becomes '+' when bit 0 of flags is set, every
// other byte "%XX". The encoded length; 0 for a missing text or output or a size of 0 or less; -2 when the encoding
// does not fit (output empty: a field is never cut, inside an escape or elsewhere).
int         UrlEncode(const char* text, char* output, int size, int flags);
// At least 5 characters, an '@', and a '.' after the first '@'.
bool        IsValidEmail(const char* text);
const char* AsText(const char* path);

// An http or https address: scheme, host (a name, an IPv4 address or a bracketed IPv6 one) and port.
struct HttpAddress {
    bool    https;
    char    host[256];      // without the brackets of an IPv6 address
    int     port;           // 80 or 443 when the address names none
};
// True when text is "http://" or "https://", a host, an optional port and, with withPath, an optional path; a
// query, a fragment, a login and characters outside those an address may hold are refused. out may be null.
bool        ParseHttpAddress(const char* text, bool withPath, HttpAddress* out);
// Strips blanks and line ends around the fetched base address in place; true when what remains is a well-formed
// http or https address with an optional path.
bool        TrimBaseUrl(char* text);
// The notice: base + "?install=true" (+ "&a=s&name=..&email=.." for a valid address) + the command line. masked
// puts "***" in place of the encoded name and address (for the debug output). False when it does not fit size.
bool        BuildNoticeUrl(const char* base, const char* name, const char* email, bool emailValid,
                           const char* commandLine, bool masked, char* url, size_t size);

// The maker's server: KABOLTER_UPDATER_SERVER when set, else the built-in default.
const char* MakerServer();
// The stand-in for the desktop's "connected" state: the maker's server resolves and the system has a route to it.
bool        IsConnected(const char* server);

// Starts the clock of the worker's time limit (the moment "Continue" took effect).
void        StartRequestClock();
// Fetches url; a failure, an HTTP error or a reply that does not fit with its terminating 0 is a failure code. The
// buffer then holds the reply as a text.
host::HRESULT DownloadToBuffer(const char* url, char* buffer, uint32_t size);
// Builds and sends the notice, then ends the dialog; a failed fetch of the base address ends only the worker.
void        SendInstallPing(const char* name, const char* email, bool emailValid);
// The worker's routine: the notice with what the dialog read, at below-normal priority.
void        PingThread();

// Lines for the debugger output (stderr here).
void        DebugOutput(const char* text);
