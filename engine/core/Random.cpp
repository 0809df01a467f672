// The program's own linear congruential generator (see Random.h).
#include "engine/core/Random.h"

uint32_t g_randState = 1;

void SRand(uint32_t seed) { g_randState = seed; }

uint32_t GetRandState() { return g_randState; }

void SetRandState(uint32_t state) { g_randState = state; }
