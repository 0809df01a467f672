// Brindlemox Updater: when the computer is online, invites the user to the maker's newsletter and sends the install
// notice. The command-line tail travels with the notice; "askuser=0" sends it without asking.
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include "tools/signup/NewsletterDialog.h"
#include "tools/signup/Signup.h"

namespace {

const int kWorkerWaitMs = 2000;

// The arguments joined by blanks, as the desktop hands a program its command-line tail.
void KeepCommandLine(int argc, char** argv) {
    g_commandLine[0] = 0;
    size_t length = 0;
    for (int i = 1; i < argc; ++i) {
        const int n = snprintf(g_commandLine + length, sizeof g_commandLine - length, i > 1 ? " %s" : "%s", argv[i]);
        if (n < 0 || (size_t)n >= sizeof g_commandLine - length) {
            g_commandLine[length] = 0;      // a tail too long for the notice anyway: keep only whole arguments
            break;
        }
        length += (size_t)n;
    }
}

} // namespace

int main(int argc, char** argv) {
    g_name[0] = 0;
    g_email[0] = 0;
    // Offline, the tool shows nothing and leaves no trace.
    if (!IsConnected(MakerServer()))
        return 0;
    KeepCommandLine(argc, argv);
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        fprintf(stderr, "Brindlemox Updater: the HTTP library did not start.\n");
        return 1;
    }
    g_set_prgname("brindlemox-updater");
    g_set_application_name("Brindlemox Updater");
    if (!gtk_init_check(nullptr, nullptr)) {
        fprintf(stderr, "Brindlemox Updater: there is no display to show the dialog on.\n");
        return 1;
    }
    const int result = RunNewsletterDialog();
    if (!FinishWorker(kWorkerWaitMs)) {
        fflush(stderr);
        _exit(result);
    }
    curl_global_cleanup();
    return result;
}
