// The program's own linear congruential generator (see Random.h).
#include "engine/core/Random.h"

static uint32_t s_randState = 1;

void SRand(uint32_t seed) { s_randState = seed; }

int Rand() {
    s_randState = s_randState * 214013u + 2531011u;
    return (int)((s_randState >> 16) & 0x7FFF);
}

uint32_t GetRandState() { return s_randState; }

void SetRandState(uint32_t state) { s_randState = state; }
