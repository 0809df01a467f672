// The program's own random numbers: the classic linear congruential rand/srand pair, results 0..32767.
// Every random draw of the game goes through here, never through the C library, whose rand() has a larger range
// here and a different sequence; battles and lands must come out the same on every machine.
#pragma once
#include <cstdint>

const int kRandMax = 32767;         // largest result of Rand(); a uniform number is Rand() / 32767.0f

extern uint32_t g_randState;        // the generator's state (1 before any SRand); set it through the calls below

void     SRand(uint32_t seed);      // restart the sequence
uint32_t GetRandState();            // the whole generator state, to put a sequence aside and resume it
void     SetRandState(uint32_t state);

// The next number in 0..32767: x = x * 214013 + 2531011, (x >> 16) & 0x7FFF. Inline: a busy frame draws hundreds.
inline int Rand() {
    g_randState = g_randState * 214013u + 2531011u;
    return (int)((g_randState >> 16) & 0x7FFF);
}

// The next N numbers, exactly as N calls of Rand() give them, each found from the state before the first (a step
// of k is x * a^k + c * (a^(k-1) + ... + 1)), so that none waits on the one before.
template <int N>
inline void RandDraws(int (&out)[N]) {
    const uint32_t x = g_randState;
    uint32_t a = 1, c = 0;
    for (int k = 0; k < N; ++k) {
        a *= 214013u;
        c = c * 214013u + 2531011u;
        out[k] = (int)(((x * a + c) >> 16) & 0x7FFF);
    }
    g_randState = x * a + c;
}
