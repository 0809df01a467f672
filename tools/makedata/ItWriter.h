// ItWriter: a minimal Impulse Tracker module writer (sample mode, 16-bit signed samples, packed patterns).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ItSample {
    std::string name;
    std::vector<int16_t> data;
    uint32_t loopStart = 0, loopEnd = 0;  // loopEnd > loopStart: forward loop
    uint32_t c5Speed = 22050;             // playback rate of note C-5
    uint8_t volume = 64;
};

struct ItCell {
    uint8_t note = 0xFD;  // 0..119, 254 cut, 255 off, 0xFD empty
    uint8_t sample = 0;   // 1-based, 0 none
    uint8_t volume = 0xFF;  // 0..64, 0xFF none
    uint8_t command = 0, param = 0;  // 'A' = 1 ...
};

struct ItPattern {
    int rows = 64;
    int channels = 0;
    std::vector<ItCell> cells;  // rows x channels
    ItPattern(int r, int ch) : rows(r), channels(ch), cells(size_t(r) * ch) {}
    ItCell& At(int row, int ch) { return cells[size_t(row) * channels + ch]; }
};

struct ItSong {
    std::string name;
    int speed = 6, tempo = 125;
    int channels = 8;
    std::vector<uint8_t> orders;
    std::vector<ItPattern> patterns;
    std::vector<ItSample> samples;
    std::vector<uint8_t> pans;  // per channel, 0..64
};

std::vector<uint8_t> WriteIt(const ItSong& song);
