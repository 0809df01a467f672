// Noise: integer hashing and smooth value noise.
#include "Noise.h"

#include <cmath>

// Each input gets its own odd multiplier, so swapping x and y changes the hash; the casts make
// negative coordinates wrap as unsigned.
uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u + uint32_t(x) * 0x85EBCA6Bu + uint32_t(y) * 0xC2B2AE35u + uint32_t(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float HashUnit(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    // Only the top 24 bits are kept: a float holds them exactly, so the result stays below 1.
    return float(Hash(x, y, z, seed) >> 8) / float(1 << 24);
}

static float Smooth(float t) { return t * t * (3 - 2 * t); }

static float Lattice(int x, int y, uint32_t seed, int period) {
    if (period > 0) {
        // The second remainder brings negatives into range: x = -1 with period 4 gives -1, then 3.
        x = ((x % period) + period) % period;
        y = ((y % period) + period) % period;
    }
    return HashUnit(x, y, 0, seed);
}

static float Noise(float x, float y, uint32_t seed, int period) {
    // Floor, not truncation, keeps cells even below zero.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = Smooth(x - fx), ty = Smooth(y - fy);
    float a = Lattice(ix, iy, seed, period), b = Lattice(ix + 1, iy, seed, period);
    float c = Lattice(ix, iy + 1, seed, period), d = Lattice(ix + 1, iy + 1, seed, period);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float ValueNoise(float x, float y, uint32_t seed) { return Noise(x, y, seed, 0); }

float Fractal(float x, float y, int octaves, uint32_t seed, float period) {
    float sum = 0, amp = 0.5f, norm = 0, f = 1;
    for (int o = 0; o < octaves; ++o) {
        // The period grows with the frequency, so octaves share one seam: period 4 becomes 4, 8,
        // 16. At least one octave is needed, or norm stays 0.
        int p = period > 0 ? int(std::lround(period * f)) : 0;
        sum += amp * Noise(x * f, y * f, seed + uint32_t(o) * 101u, p);
        norm += amp;
        amp *= 0.5f;
        f *= 2;
    }
    return sum / norm;
}
