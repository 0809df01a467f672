// Noise: deterministic hash-based value noise and draws for the generators (no global state, fixed seeds).
#pragma once

#include <cstdint>

// A 32-bit integer hash of up to three coordinates and a seed.
uint32_t Hash(int32_t x, int32_t y = 0, int32_t z = 0, uint32_t seed = 0);
// Uniform value in 0..1 from a hash.
float HashUnit(int32_t x, int32_t y = 0, int32_t z = 0, uint32_t seed = 0);
// Smooth value noise in 0..1 at (x, y) with unit cell size.
float ValueNoise(float x, float y, uint32_t seed);
// Fractal sum of octaves of value noise, in 0..1; period > 0 makes it tile in both directions every period units.
float Fractal(float x, float y, int octaves, uint32_t seed, float period = 0);

// A sequence of draws from one seed (a counter through the hash).
class Draws {
public:
    explicit Draws(uint32_t seed) : m_seed(seed) {}
    float Unit() { return HashUnit(int32_t(m_count++), 7, 11, m_seed); }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
    int Below(int n) { return n > 0 ? int(Unit() * n) % n : 0; }

private:
    uint32_t m_seed;
    uint32_t m_count = 0;
};
