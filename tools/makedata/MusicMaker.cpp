// MusicMaker: instruments (bass, pad, pluck, lead, bell, kick, snare, hat) synthesised once, and a small composer
// that turns a song plan (key, scale, tempo, chord progression per section, style) into drum, bass, chord, arpeggio
// and melody tracks. The melody is drawn from chord tones with a fixed seed and repeated as call and answer.
#include "MusicMaker.h"
#include "ItWriter.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const char* const kMusicNames[] = {"Four Ages.it", "Airborne.it", "Well.it", "Into the Wild Blue Monster.it",
                                   "Anubis Claws.it", "Rust.it"};
const int kMusicNameCount = int(sizeof(kMusicNames) / sizeof(kMusicNames[0]));

namespace {

const float kPi = 3.14159265f;
const int kRate = 22050;
const float kC = 261.6256f;  // the pitch every sample plays at C-5

std::vector<int16_t> Pcm(const std::vector<float>& w, float peak) {
    float m = 1e-6f;
    for (float v : w) m = std::max(m, std::fabs(v));
    std::vector<int16_t> out(w.size());
    for (size_t i = 0; i < w.size(); ++i) out[i] = int16_t(std::lround(w[i] / m * peak * 32767));
    return out;
}

// A looped tone: whole periods of P samples, so the loop is seamless; c5Speed makes it sound at C.
ItSample LoopedTone(const char* name, int period, int periods, int shape, float detune, uint32_t seed) {
    ItSample s;
    s.name = name;
    size_t n = size_t(period) * periods;
    std::vector<float> w(n);
    for (size_t i = 0; i < n; ++i) {
        float ph = float(i % period) / period;
        float ph2 = std::fmod(float(i) * (periods + detune) / float(n), 1.0f);  // second voice, whole cycles too
        float a = 0, b = 0;
        if (shape == 0) {  // bass: saw softened with a sine
            a = (2 * ph - 1) * 0.5f + std::sin(2 * kPi * ph);
            b = std::sin(2 * kPi * ph2) * 0.3f;
        } else if (shape == 1) {  // pad: two detuned saws, some fifth
            a = 2 * ph - 1;
            b = 2 * ph2 - 1;
            a = a * 0.6f + std::sin(2 * kPi * std::fmod(ph * 1.5f, 1.0f)) * 0.0f;
        } else {  // lead: pulse with a soft edge
            a = std::tanh(std::sin(2 * kPi * ph) * 4) * 0.8f;
            b = std::sin(2 * kPi * ph2) * 0.4f;
        }
        w[i] = a + b;
    }
    // Smooth the pad and bass a little (one-pole low-pass around the loop, twice for continuity).
    float y = w.back();
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            y += 0.35f * (w[i] - y);
            if (pass == 1) w[i] = y;
        }
    (void)seed;
    s.data = Pcm(w, 0.8f);
    s.loopStart = 0;
    s.loopEnd = uint32_t(n);
    s.c5Speed = uint32_t(std::lround(period * kC));
    return s;
}

ItSample OneShot(const char* name, const std::vector<float>& w, float peak, uint32_t c5Speed = kRate) {
    ItSample s;
    s.name = name;
    s.data = Pcm(w, peak);
    s.c5Speed = c5Speed;
    return s;
}

ItSample Pluck(uint32_t seed) {
    // Karplus-Strong string at C.
    int period = 84;
    std::vector<float> ring(period);
    for (int i = 0; i < period; ++i) ring[i] = HashUnit(i, 1, 1, seed) * 2 - 1;
    std::vector<float> w(size_t(kRate * 1.2f));
    for (size_t i = 0; i < w.size(); ++i) {
        size_t k = i % period;
        float v = ring[k];
        ring[k] = 0.5f * (ring[k] + ring[(k + 1) % period]) * 0.996f;
        w[i] = v;
    }
    return OneShot("pluck", w, 0.8f, uint32_t(std::lround(period * kC)));
}

ItSample Bell() {
    std::vector<float> w(size_t(kRate * 1.6f));
    for (size_t i = 0; i < w.size(); ++i) {
        float t = float(i) / kRate;
        float mod = std::sin(2 * kPi * kC * 3.5f * t) * 2.0f * std::exp(-t * 3);
        w[i] = std::sin(2 * kPi * kC * t + mod) * std::exp(-t * 2.2f) * std::min(1.0f, t * 400);
    }
    return OneShot("bell", w, 0.75f);
}

ItSample Kick() {
    std::vector<float> w(size_t(kRate * 0.4f));
    float ph = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float t = float(i) / kRate;
        ph += (50 + 120 * std::exp(-t * 30)) / kRate;
        w[i] = std::sin(2 * kPi * ph) * std::exp(-t * 9) + (i < 60 ? (HashUnit(int(i), 4, 4, 3) - 0.5f) * 0.6f : 0);
    }
    return OneShot("kick", w, 0.95f);
}

ItSample Snare() {
    std::vector<float> w(size_t(kRate * 0.3f));
    float y = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float t = float(i) / kRate;
        float n = HashUnit(int(i), 5, 5, 9) * 2 - 1;
        y += 0.6f * (n - y);
        w[i] = (n - y) * 0.8f * std::exp(-t * 14) + std::sin(2 * kPi * 190 * t) * std::exp(-t * 25) * 0.6f;
    }
    return OneShot("snare", w, 0.8f);
}

ItSample Hat() {
    std::vector<float> w(size_t(kRate * 0.08f));
    float prev = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float t = float(i) / kRate;
        float n = HashUnit(int(i), 6, 6, 11) * 2 - 1;
        w[i] = (n - prev) * std::exp(-t * 60);
        prev = n;
    }
    return OneShot("hat", w, 0.5f);
}

enum { SKick = 1, SSnare, SHat, SBass, SPad, SPluck, SLead, SBell };
enum { ChKick, ChSnare, ChHat, ChBass, ChPad1, ChPad2, ChPad3, ChArp, ChLead, ChCount };

struct Plan {
    const char* title;
    int tempo;
    int key;               // semitone of the tonic above C
    int scale[7];          // semitone steps of the scale
    int sections[4][4];    // chord roots as scale degrees (0-based), four sections of four bars
    const char* form;      // order of sections, e.g. "0011203"
    int style;             // 0 anthem, 1 bright, 2 sparse, 3 driving, 4 dark, 5 funky
    int leadSample;
    uint32_t seed;
};

const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kPhryg[7] = {0, 1, 3, 5, 7, 8, 10};

Plan PlanFor(const std::string& name) {
    Plan p{};
    auto scale = [&](const int* s) { std::copy(s, s + 7, p.scale); };
    if (name == "Four Ages.it") {
        p = Plan{"Four Ages", 100, 2, {}, {{0, 5, 2, 6}, {0, 5, 2, 6}, {3, 0, 4, 4}, {5, 6, 0, 0}}, "0112312", 0, SBell, 21};
        scale(kMinor);
    } else if (name == "Airborne.it") {
        p = Plan{"Airborne", 132, 0, {}, {{0, 4, 5, 3}, {0, 4, 5, 3}, {3, 4, 0, 5}, {3, 4, 0, 0}}, "01123", 1, SLead, 22};
        scale(kMajor);
    } else if (name == "Well.it") {
        p = Plan{"Well", 84, 9, {}, {{0, 3, 4, 0}, {5, 3, 4, 4}, {0, 3, 4, 0}, {5, 6, 0, 0}}, "0123", 2, SBell, 23};
        scale(kMinor);
    } else if (name == "Into the Wild Blue Monster.it") {
        p = Plan{"Into the Wild Blue Monster", 140, 4, {}, {{0, 6, 5, 6}, {0, 6, 5, 6}, {3, 5, 6, 6}, {0, 2, 3, 4}}, "0112013", 3, SLead, 24};
        scale(kMinor);
    } else if (name == "Anubis Claws.it") {
        p = Plan{"Anubis Claws", 118, 2, {}, {{0, 1, 0, 6}, {0, 1, 0, 6}, {5, 6, 1, 0}, {3, 1, 0, 0}}, "0112302", 4, SPluck, 25};
        scale(kPhryg);
    } else {
        p = Plan{"Rust", 108, 7, {}, {{0, 3, 6, 2}, {0, 3, 6, 2}, {5, 3, 4, 4}, {0, 3, 6, 0}}, "011202", 5, SLead, 26};
        scale(kMinor);
    }
    return p;
}

// The note number (IT, C-5 = 60) of scale degree d in octave o above the key.
int Degree(const Plan& p, int d, int octave) {
    int oct = d >= 0 ? d / 7 : -((-d + 6) / 7);
    int idx = d - oct * 7;
    return 12 * (octave + oct) + p.key + p.scale[idx];
}

void Put(ItPattern& pat, int row, int ch, int note, int sample, int vol) {
    ItCell& c = pat.At(row, ch);
    c.note = uint8_t(std::clamp(note, 0, 119));
    c.sample = uint8_t(sample);
    c.volume = uint8_t(std::clamp(vol, 0, 64));
}

void Cut(ItPattern& pat, int row, int ch) {
    if (pat.At(row, ch).note == 0xFD) pat.At(row, ch).note = 254;
}

ItPattern Section(const Plan& p, const int* chords, int variant, bool first) {
    ItPattern pat(64, ChCount);
    Draws d(p.seed * 31 + uint32_t(variant) * 7 + uint32_t(chords[0]) * 3);
    // The melody motif of this section: two bars, answered by a variation in bars 3 and 4.
    int motif[32];
    for (int i = 0; i < 32; ++i) motif[i] = -99;
    int rhythm = p.style == 2 ? 4 : 2;
    for (int i = 0; i < 32; i += rhythm) {
        float u = d.Unit();
        if (u < (p.style == 2 ? 0.45f : 0.7f)) motif[i] = d.Below(5) - 1;  // offset around chord tones
        if (p.style == 3 && i % 8 == 6 && u < 0.9f) motif[i] = 4;
    }
    for (int bar = 0; bar < 4; ++bar) {
        int root = chords[bar];
        int r0 = bar * 16;
        // Drums.
        for (int s = 0; s < 16; ++s) {
            int row = r0 + s;
            bool kick = false, snare = false, hat = false;
            switch (p.style) {
            case 0: kick = s == 0 || s == 10; snare = s == 8 && !first; hat = s % 4 == 2; break;
            case 1: kick = s % 4 == 0; snare = s == 4 || s == 12; hat = s % 2 == 1; break;
            case 2: kick = s == 0; hat = s == 8 && variant > 0; break;
            case 3: kick = s % 4 == 0 || s == 7 || s == 14; snare = s == 4 || s == 12; hat = true; break;
            case 4: kick = s == 0 || s == 3 || s == 8; snare = s == 12; hat = s % 4 == 2; break;
            default: kick = s == 0 || s == 6 || s == 10; snare = s == 4 || s == 12; hat = s % 2 == 0; break;
            }
            if (first && p.style != 1 && bar < 2) snare = false;
            if (kick) Put(pat, row, ChKick, 60, SKick, 60);
            if (snare) Put(pat, row, ChSnare, 60, SSnare, 48);
            if (hat) Put(pat, row, ChHat, 60, SHat, s % 4 == 0 ? 34 : 22);
        }
        // Bass: root in octave 3, with style rhythms.
        int bass = Degree(p, root, 3);
        for (int s = 0; s < 16; ++s) {
            bool hit = false;
            int n = bass;
            switch (p.style) {
            case 0: hit = s == 0 || s == 10; break;
            case 1: hit = s % 4 == 0 || s == 14; n = s == 14 ? Degree(p, root + 4, 3) : bass; break;
            case 2: hit = s == 0; break;
            case 3: hit = s % 2 == 0; n = s % 8 == 6 ? bass + 12 : bass; break;
            case 4: hit = s == 0 || s == 3 || s == 6 || s == 8; break;
            default: hit = s == 0 || s == 3 || s == 6 || s == 10 || s == 13; n = s == 10 ? Degree(p, root + 4, 3) : bass; break;
            }
            if (hit) Put(pat, r0 + s, ChBass, n, SBass, 54);
            else if ((p.style == 3 || p.style == 5) && s % 2 == 1) Cut(pat, r0 + s, ChBass);
        }
        // Chord pad: root, third, fifth held for the bar.
        int pad[3] = {Degree(p, root, 5), Degree(p, root + 2, 5), Degree(p, root + 4, 5)};
        for (int k = 0; k < 3; ++k) Put(pat, r0, ChPad1 + k, pad[k], SPad, p.style == 2 ? 22 : 18);
        // Arpeggio: chord tones up and down in sixteenths (eighths in slow styles).
        int step = (p.style == 2 || p.style == 0) ? 2 : 1;
        if (!(first && bar == 0)) {
            const int pattern[8] = {0, 2, 4, 7, 4, 2, 0, 2};
            for (int s = 0, i = 0; s < 16; s += step, ++i) {
                int deg = root + pattern[i % 8];
                Put(pat, r0 + s, ChArp, Degree(p, deg, 5) + (p.style == 4 ? 0 : 12 * (i % 16 == 7)), SPluck, 26 + (s % 4 == 0) * 8);
            }
        }
        // Melody: the motif over this bar's chord (bars 3-4 answer bars 1-2 a step higher or lower).
        if (!first || bar >= 2) {
            for (int s = 0; s < 16; ++s) {
                int m = motif[(bar % 2) * 16 + s];
                if (m == -99) continue;
                int tone = root + (m < 0 ? -1 : (m % 3) * 2) + (bar >= 2 && variant % 2 == 1 ? 1 : 0);
                Put(pat, r0 + s, ChLead, Degree(p, tone, 6), p.leadSample, p.leadSample == SBell ? 40 : 44);
                if (p.leadSample == SLead && s + rhythm < 16) Cut(pat, r0 + s + rhythm - 1 + (rhythm > 1), ChLead);
            }
        }
    }
    return pat;
}

}  // namespace

bool MakeMusic(DataSet& out, const std::string& name) {
    Plan p = PlanFor(name);
    ItSong song;
    song.name = p.title;
    song.tempo = p.tempo;
    song.speed = 6;
    song.channels = ChCount;
    song.pans = {32, 28, 40, 32, 16, 32, 48, 22, 40};
    song.samples = {Kick(), Snare(), Hat(), LoopedTone("bass", 168, 4, 0, 1.0f, 1), LoopedTone("pad", 84, 48, 1, 1.0f, 2),
                    Pluck(p.seed), LoopedTone("lead", 84, 12, 2, 1.0f, 3), Bell()};
    // Bass sounds an octave lower: its period is twice the C period, so the C-5 speed halves its pitch.
    for (int s = 0; s < 4; ++s) song.patterns.push_back(Section(p, p.sections[s], s, s == 0));
    for (const char* f = p.form; *f; ++f) song.orders.push_back(uint8_t(*f - '0'));
    // Tempo and speed set on the first row as well, for players that ignore the header.
    song.patterns[0].At(0, ChLead).command = 20;  // T: tempo
    song.patterns[0].At(0, ChLead).param = uint8_t(p.tempo);
    return out.Bytes(name, WriteIt(song));
}
