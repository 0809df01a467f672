// The sound library's fault guard: one set of handlers, a chain of guard frames per thread. A fault on a thread
// with no open frame puts the old handler back and raises the signal again, so it ends the program as before.
#include "engine/platform/SoundGuard.h"

#include <csignal>

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction s_previous[sizeof kSignals / sizeof kSignals[0]];
bool s_installed = false;
thread_local SoundGuardFrame* t_frame = nullptr;
volatile sig_atomic_t s_faults = 0;

void OnFault(int signal) {
    SoundGuardFrame* frame = t_frame;
    if (frame) {
        t_frame = frame->outer;
        s_faults = s_faults + 1;
        siglongjmp(frame->jump, 1);
    }
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        if (kSignals[i] == signal)
            sigaction(signal, &s_previous[i], nullptr);
    raise(signal);
}

} // namespace

void EnterSoundGuard(SoundGuardFrame* frame) {
    if (!s_installed) {
        struct sigaction action = {};
        action.sa_handler = OnFault;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
            sigaction(kSignals[i], &action, &s_previous[i]);
        s_installed = true;
    }
    frame->outer = t_frame;
    t_frame = frame;
}

void LeaveSoundGuard(SoundGuardFrame* frame) {
    // After a fault the handler has already stepped back to the outer frame.
    if (t_frame == frame)
        t_frame = frame->outer;
}

int SoundGuardFaults() { return s_faults; }
