// GuardedSoundCall: runs one call into the sound library so that a fault raised inside it (a bad access, a bad
// instruction, an arithmetic fault, an abort) ends only that call. The call then counts as failed and the caller
// goes on; a broken driver must not end the program. Faults outside a guarded call keep their old handling.
#pragma once
#include <csetjmp>
#include <type_traits>

struct SoundGuardFrame {
    sigjmp_buf       jump;
    SoundGuardFrame* outer;
};

void EnterSoundGuard(SoundGuardFrame* frame);  // installs the fault handlers the first time
void LeaveSoundGuard(SoundGuardFrame* frame);
int  SoundGuardFaults();                       // faults caught so far

// The call's result, or `failed` when it faulted.
template <typename R, typename F>
R GuardedSoundCall(R failed, F call) {
    static_assert(std::is_scalar<R>::value, "guarded calls return plain values");
    SoundGuardFrame frame;
    volatile R result = failed;
    EnterSoundGuard(&frame);
    if (sigsetjmp(frame.jump, 1) == 0)
        result = call();
    LeaveSoundGuard(&frame);
    return result;
}

// A call without a result: true when it ran to its end.
template <typename F>
bool GuardedSoundStep(F call) {
    return GuardedSoundCall(false, [&call] { call(); return true; });
}
