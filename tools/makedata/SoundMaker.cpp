// SoundMaker: small synthesis toolkit (noise, oscillators, one-pole and band-pass filters, envelopes) and the recipe
// of every effect. Loops (engine, jet) are built from whole periods and cross-faded so they repeat without a click.
#include "SoundMaker.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

// Builds sound effects as float samples at 22050 Hz and hands them to a DataSet as WAV files.
// MakeSound chooses the path: the engine and the jet go through LoopRecipe and Loop, other names
// through Recipe. Recipes layer noise and tones, shape them with filters and Envelope, and add the
// layers with Mixin at whatever level results. The peak is scaled at the end in MakeSound, so
// gains inside a recipe matter relative to each other. Noise is hashed from a seed and a sample
// index, so no generator state passes between calls.
const char* const kSoundNames[] = {
    "Artillery1.wav", "Artillery2.wav", "Artillery3.wav", "Artillery4.wav", "Mechanismus1.wav", "Mechanismus2.wav",
    "Mechanismus4.wav", "Pacdot2.wav", "Panel1.wav", "Panel3.wav", "Pipe1.wav", "Rifling3.wav", "RobotLimb2.wav",
    "RobotLimb5.wav", "RocketLong.wav", "RocketShort.wav", "Slapthunder1.wav", "Slapthunder2.wav", "Smartbomb.wav",
    "Whitelaser3.wav", "battle lost.wav", "battle won.wav", "bomb deep.wav", "bomb.wav", "cannon.wav", "click.wav",
    "cow.wav", "crash.wav", "fire.wav", "fire2.wav", "hit earth.wav", "hit high.wav", "hit short.wav", "hit.wav",
    "jet.wav", "laserbu.wav", "lasersh.wav", "machinegun.wav", "missle.wav", "pig.wav", "rail.wav", "splat.wav",
    "tank explode.wav", "tank moving.wav", "typing.wav",
};
// The sizeof division needs the array itself in view, so the count has to be defined here and not
// in the header.
const int kSoundNameCount = int(sizeof(kSoundNames) / sizeof(kSoundNames[0]));

namespace {

const int kRate = 22050;
const float kPi = 3.14159265f;

using Wave = std::vector<float>;

Wave Silence(float seconds) { return Wave(size_t(seconds * kRate), 0.0f); }

// The value depends on seed and index alone, so two layers with the same seed carry the same
// noise. Recipes use seed + 1, seed + 3 and so on where layers must differ.
float White(uint32_t seed, size_t i) { return HashUnit(int32_t(i), 3, 5, seed) * 2 - 1; }

// Noise through a one-pole low-pass whose cut-off glides from f0 to f1 (Hz).
Wave Rumble(float seconds, float f0, float f1, uint32_t seed) {
    // The glide runs over the whole length, so a longer sound with the same f0 and f1 sweeps more
    // slowly.
    Wave w = Silence(seconds);
    float y = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float t = float(i) / w.size();
        float f = f0 + (f1 - f0) * t;
        // This turns the cut-off into a smoothing factor between 0 and 1. At 9000 Hz it is about
        // 0.92, which leaves the noise nearly white; at 80 Hz it is about 0.02, which leaves a
        // deep rumble.
        float a = 1 - std::exp(-2 * kPi * f / kRate);
        y += a * (White(seed, i) - y);
        w[i] = y;
    }
    return w;
}

// Shape 0 is a sine, 1 a pulse that is high for the duty share of each period, 2 a rising saw and
// 3 a triangle. Any other number gives silence.
Wave Tone(float seconds, const std::function<float(float)>& freq, int shape, float duty = 0.5f) {
    Wave w = Silence(seconds);
    float ph = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float t = float(i) / kRate;
        // The phase is summed step by step rather than computed as freq(t) * t, so a changing
        // frequency bends the pitch without jumps in the wave.
        ph += freq(t) / kRate;
        // Wrapping with floor also works for a negative frequency, where the phase runs backwards.
        // The Smartbomb thump gets there: after 1.8 s it stands at 30 * (1.6 - 1.8) = -6 Hz.
        ph -= std::floor(ph);
        float v = 0;
        if (shape == 0) v = std::sin(2 * kPi * ph);
        if (shape == 1) v = ph < duty ? 1.0f : -1.0f;
        if (shape == 2) v = 2 * ph - 1;
        if (shape == 3) v = 1 - 4 * std::fabs(ph - 0.5f);
        w[i] = v;
    }
    return w;
}

// Band-pass (two-pole resonator) at a fixed frequency.
Wave BandPass(const Wave& in, float freq, float q) {
    Wave out(in.size());
    float w0 = 2 * kPi * freq / kRate, alpha = std::sin(w0) / (2 * q);
    float b0 = alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w0), a2 = 1 - alpha;
    // The filter starts from rest on every call, so its first outputs are a build-up. Whoosh runs
    // extra samples ahead of each block for this reason.
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        float y = (b0 * in[i] - b0 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1, x1 = in[i], y2 = y1, y1 = y;
        out[i] = y;
    }
    return out;
}

Wave HighPass(const Wave& in, float freq) {
    Wave out(in.size());
    float a = std::exp(-2 * kPi * freq / kRate), y = 0, xp = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        // Only changes of the input feed the output, and the old output decays by a, so a constant
        // level dies away to zero.
        y = a * (y + in[i] - xp);
        xp = in[i];
        out[i] = y;
    }
    return out;
}

// Attack and exponential decay (time constant tau seconds).
void Envelope(Wave& w, float attack, float tau, float hold = 0) {
    for (size_t i = 0; i < w.size(); ++i) {
        float t = float(i) / kRate;
        float e = t < attack ? t / attack : (t < attack + hold ? 1.0f : std::exp(-(t - attack - hold) / tau));
        w[i] *= e;
    }
}

void Mixin(Wave& dst, const Wave& src, float gain, float at = 0) {
    size_t off = size_t(at * kRate);
    // The target grows to fit the source and never shrinks, so a recipe can start from an empty
    // Wave or add a layer that outlasts the first one.
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

void Normalise(Wave& w, float peak) {
    // The small floor keeps the division defined when the wave is silent or empty.
    float m = 1e-6f;
    for (float v : w) m = std::max(m, std::fabs(v));
    for (float& v : w) v = v / m * peak;
    // Fade the last 5 ms so no effect ends on a click.
    size_t n = std::min(w.size(), size_t(kRate / 200));
    // The loop runs backwards from the end: the last sample is multiplied by 0 and the 110th from
    // the end by 109/110.
    for (size_t i = 0; i < n; ++i) w[w.size() - 1 - i] *= float(i) / n;
}

// Three layers: noise that darkens from a cut-off set by bright down to 80 Hz, a sine thump with
// falling pitch, and optional crackle. With bright 0.3 the noise starts at 400 + 900 = 1300 Hz.
Wave Explosion(float seconds, float bright, float thumpHz, uint32_t seed, float crackle) {
    Wave w = Rumble(seconds, 400 + 3000 * bright, 80, seed);
    Envelope(w, 0.004f, seconds * 0.28f);
    Wave thump = Tone(seconds * 0.6f, [=](float t) { return thumpHz * (1.6f - t); }, 0);
    Envelope(thump, 0.002f, seconds * 0.15f);
    Mixin(w, thump, 0.9f);
    if (crackle > 0) {
        Wave cr = Silence(seconds);
        for (size_t i = 0; i < cr.size(); ++i)
            if (HashUnit(int32_t(i), 9, 1, seed) < 0.0015f * crackle) {
                // A burst lasts at most 60 samples and decays with a constant of 12. Bursts that
                // overlap add up.
                for (size_t k = 0; k < 60 && i + k < cr.size(); ++k) cr[i + k] += White(seed + 1, i + k) * std::exp(-float(k) / 12);
            }
        Envelope(cr, 0.01f, seconds * 0.4f);
        Mixin(w, cr, 0.5f);
    }
    return w;
}

Wave Shot(float seconds, float pitch, float noiseBright, uint32_t seed) {
    Wave w = Rumble(seconds, 2500 * noiseBright, 300, seed);
    Envelope(w, 0.001f, seconds * 0.18f);
    // The pitch drops very fast, which gives the knock of a gun: from 160 Hz it is down to about
    // 26 Hz after 0.1 s.
    Wave boom = Tone(seconds, [=](float t) { return pitch * std::exp(-t * 18); }, 0);
    Envelope(boom, 0.001f, seconds * 0.2f);
    Mixin(w, boom, 0.8f);
    return w;
}

Wave Zap(float seconds, float f0, float f1, int shape, float vib) {
    // The pitch moves in a straight line from f0 to f1, while vib adds a 30 Hz wobble as a share
    // of the current pitch. With 900 Hz and vib 0.05 that is 45 Hz up and down.
    Wave w = Tone(seconds, [=](float t) { return (f0 + (f1 - f0) * t / seconds) * (1 + vib * std::sin(t * 2 * kPi * 30)); }, shape);
    Envelope(w, 0.003f, seconds * 0.35f);
    return w;
}

Wave Whoosh(float seconds, float f0, float f1, uint32_t seed) {
    Wave n = Rumble(seconds, 8000, 8000, seed);
    Wave out(n.size());
    // Sweep a band-pass by processing in short blocks.
    size_t block = 256;
    for (size_t s = 0; s < n.size(); s += block) {
        float t = float(s) / n.size();
        Wave part(n.begin() + s, n.begin() + std::min(n.size(), s + block));
        // BandPass has no memory between calls, so each block is filtered with up to 512 earlier
        // samples in front. By the time the block itself begins the filter has settled, and the
        // joins between blocks do not click.
        Wave pre(n.begin() + (s >= 512 ? s - 512 : 0), n.begin() + std::min(n.size(), s + block));
        Wave f = BandPass(pre, f0 + (f1 - f0) * t, 2.0f);
        // Just the tail of the filtered run belongs to this block; the lead-in before it is thrown
        // away. Counting from the end also fits the first blocks, whose lead-in is shorter, and a
        // short last block.
        for (size_t i = 0; i < part.size(); ++i) out[s + i] = f[f.size() - part.size() + i];
    }
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / out.size();
        // The level rises over the first sixth and falls in a line to the end, so it peaks at 5/6
        // around t = 1/6. Starting from 0 also hides the filter's build-up in the first block.
        out[i] *= std::min(1.0f, t * 6) * (1 - t);
    }
    return out;
}

Wave Clicks(int count, float spacing, float tone, uint32_t seed) {
    Wave w = Silence(count * spacing + 0.05f);
    for (int c = 0; c < count; ++c) {
        // Each click is tuned a tenth of the base tone above the one before: typing.wav uses 3500,
        // 3850, 4200 and 4550 Hz. Its own seed keeps the clicks from being copies.
        Wave k = BandPass(Rumble(0.03f, 9000, 9000, seed + c), tone * (1 + 0.1f * c), 4);
        Envelope(k, 0.0005f, 0.006f);
        // The jitter scales the whole offset, so the first click stays at 0 and later ones stray
        // further. With hash values from 0 to 1, the seventh click of Rifling3.wav falls between
        // 0.168 and 0.252 s instead of at 0.21 s.
        Mixin(w, k, 1, c * spacing * (0.8f + 0.4f * HashUnit(c, 1, 2, seed)));
    }
    return w;
}

// A loop of exactly n samples: the tail is cross-faded into the head so sample n follows sample n-1 smoothly.
Wave Loop(const Wave& src, size_t n) {
    // src must hold at least n samples, because the subtraction is unsigned. The engine has about
    // 4410 samples to spare and fades over n / 4 = 2756; a source of exactly n gets no fade.
    size_t fade = std::min(src.size() - n, n / 4);
    Wave w(src.begin(), src.begin() + n);
    for (size_t i = 0; i < fade; ++i) {
        float t = float(i) / fade;
        // At i = 0 the result is src[n], the natural successor of src[n - 1], which ends the loop.
        // By the end of the fade the head is back to its own samples.
        w[i] = w[i] * t + src[n + i] * (1 - t);
    }
    return w;
}

Wave Servo(float seconds, float f0, float f1, uint32_t seed) {
    // The pitch goes from f0 to f1 at the middle and back again, like a motor that runs up and
    // down.
    Wave w = Tone(seconds, [=](float t) { return f0 + (f1 - f0) * std::sin(t / seconds * kPi); }, 2);
    w = BandPass(w, (f0 + f1) * 2, 1.5f);
    for (size_t i = 0; i < w.size(); ++i) {
        float t = float(i) / w.size();
        w[i] *= std::sin(t * kPi);
    }
    // The clicks are added after the sine window, which would have silenced the one at the start.
    // Clicks returns 1.6 * seconds + 0.05 s, so a servo of 0.5 s grows to 0.85 s.
    Wave c = Clicks(2, seconds * 0.8f, 3000, seed);
    Mixin(w, c, 0.6f);
    return w;
}

// Each pair is a frequency and a length factor; the factor stretches the tone, its hold and its
// decay together.
Wave Notes(const std::vector<std::pair<float, float>>& notes, int shape, float noteLen, float decay) {
    Wave w;
    float at = 0;
    for (const auto& n : notes) {
        float f = n.first;
        Wave t = Tone(noteLen * n.second, [=](float) { return f; }, shape, 0.3f);
        // The overtone lies slightly above the octave, so it beats slowly against the main tone
        // instead of melting into it.
        Wave t2 = Tone(noteLen * n.second, [=](float) { return f * 2.003f; }, 0);
        Mixin(t, t2, 0.3f);
        Envelope(t, 0.01f, decay * n.second, noteLen * n.second * 0.3f);
        Mixin(w, t, 1, at);
        // The next note starts at 85% of this one, so the tails overlap. A note of 0.375 s is
        // followed after about 0.319 s.
        at += noteLen * n.second * 0.85f;
    }
    return w;
}

Wave Animal(bool cow) {
    float len = cow ? 1.3f : 0.7f;
    // The lambda has two return statements and a deduced type, so both must yield float.
    Wave src = Tone(len, [=](float t) {
        if (cow) return 105 + 40 * std::sin(std::min(1.0f, t / 0.5f) * kPi * 0.5f) - 25 * t + 3 * std::sin(t * 2 * kPi * 5);
        float g = std::fmod(t, 0.33f) / 0.33f;
        return 330 + 160 * g;
    }, 2);
    // Two band-passes over the raw saw act as the resonances of a throat; a little of the raw saw
    // is kept for edge.
    Wave a = BandPass(src, cow ? 700 : 1200, 3), b = BandPass(src, cow ? 1150 : 2400, 4);
    Wave w(src.size());
    for (size_t i = 0; i < w.size(); ++i) w[i] = a[i] + 0.6f * b[i] + 0.15f * src[i];
    for (size_t i = 0; i < w.size(); ++i) {
        float t = float(i) / kRate;
        // The cow swells for 0.15 s and fades over the last 0.3 s. The pig's sine goes negative
        // after 0.28 s of each 0.33 s cycle and is clipped to 0, which leaves two separate grunts;
        // what follows 0.66 s is muted.
        float e = cow ? std::min(1.0f, t / 0.15f) * std::min(1.0f, (len - t) / 0.3f)
                      : std::max(0.0f, std::sin(std::fmod(t, 0.33f) / 0.28f * kPi)) * (t < 0.66f ? 1.0f : 0.0f);
        w[i] *= std::max(0.0f, e);
    }
    return w;
}

Wave Recipe(const std::string& name) {
    // The name must not be empty, as back() needs a character. Names equal in length, first and
    // last character share a seed, as the four Artillery sounds do, so their differences come from
    // the arguments below.
    uint32_t seed = Hash(int32_t(name.size()), int32_t(name[0]), int32_t(name.back()), 7);
    if (name == "Artillery1.wav") return Explosion(1.4f, 0.3f, 55, seed, 0.5f);
    if (name == "Artillery2.wav") return Explosion(1.6f, 0.4f, 48, seed, 1);
    if (name == "Artillery3.wav") return Explosion(1.2f, 0.5f, 62, seed, 0.7f);
    if (name == "Artillery4.wav") return Explosion(1.8f, 0.25f, 42, seed, 1.2f);
    if (name == "bomb.wav") return Explosion(1.6f, 0.6f, 50, seed, 1.5f);
    if (name == "bomb deep.wav") return Explosion(2.4f, 0.35f, 36, seed, 1.0f);
    if (name == "tank explode.wav") {
        Wave w = Explosion(2.2f, 0.7f, 45, seed, 2.5f);
        Wave m = BandPass(Rumble(1.0f, 9000, 9000, seed + 3), 2200, 6);
        Envelope(m, 0.01f, 0.3f);
        Mixin(w, m, 0.5f, 0.05f);
        return w;
    }
    if (name == "hit.wav") return Explosion(1.0f, 0.5f, 60, seed, 0.6f);
    if (name == "hit earth.wav") return Explosion(0.9f, 0.2f, 70, seed, 1.5f);
    if (name == "hit high.wav") return Explosion(1.1f, 0.9f, 70, seed, 0.8f);
    if (name == "hit short.wav") return Explosion(0.45f, 0.7f, 90, seed, 0.3f);
    if (name == "Smartbomb.wav") {
        Wave w = Zap(0.6f, 200, 1400, 0, 0.02f);
        // The blast enters at 0.5 s, while the 0.6 s rising tone is still fading, so there is no
        // gap; the whole lasts 3.5 s.
        Mixin(w, Explosion(3.0f, 0.5f, 30, seed, 2.0f), 1.2f, 0.5f);
        return w;
    }
    if (name == "cannon.wav") return Shot(0.7f, 160, 0.7f, seed);
    if (name == "fire.wav") return Shot(0.45f, 220, 0.9f, seed);
    if (name == "fire2.wav") return Shot(0.5f, 130, 1.0f, seed);
    if (name == "machinegun.wav") {
        Wave w;
        // The shots last 0.12 s but start 0.075 s apart, so they overlap; five of them make 0.42
        // s. A seed per shot keeps them from sounding stamped.
        for (int i = 0; i < 5; ++i) Mixin(w, Shot(0.12f, 300, 1.0f, seed + i), 1, i * 0.075f);
        return w;
    }
    if (name == "Slapthunder1.wav" || name == "Slapthunder2.wav") {
        Wave crack = HighPass(Rumble(0.25f, 9000, 5000, seed), 800);
        Envelope(crack, 0.001f, 0.05f);
        Wave roll = Rumble(2.5f, 300, 60, seed + 1);
        // The roll swells between 0.2 and 1.0 of its level 2.5 times a second.
        for (size_t i = 0; i < roll.size(); ++i) roll[i] *= 0.6f + 0.4f * std::sin(i * 2 * kPi * 2.5f / kRate);
        Envelope(roll, 0.05f, 0.8f);
        Mixin(crack, roll, 1.6f, name == "Slapthunder1.wav" ? 0.02f : 0.08f);
        return crack;
    }
    if (name == "laserbu.wav") {
        Wave w = Zap(0.8f, 900, 700, 1, 0.05f);
        Wave s = HighPass(Rumble(0.8f, 7000, 7000, seed), 2000);
        Envelope(s, 0.01f, 0.3f);
        Mixin(w, s, 0.6f);
        return w;
    }
    if (name == "lasersh.wav") return Zap(0.35f, 2400, 400, 2, 0.0f);
    if (name == "Whitelaser3.wav") {
        Wave w = Zap(1.0f, 1800, 300, 2, 0.03f);
        Mixin(w, Zap(1.0f, 900, 150, 1, 0.02f), 0.5f);
        return w;
    }
    if (name == "rail.wav") {
        Wave w = Zap(0.9f, 120, 3200, 0, 0.0f);
        Wave z = BandPass(Rumble(0.9f, 9000, 9000, seed), 3000, 2);
        Envelope(z, 0.2f, 0.3f);
        Mixin(w, z, 1.2f);
        return w;
    }
    if (name == "RocketLong.wav") return Whoosh(1.5f, 400, 2200, seed);
    if (name == "RocketShort.wav") return Whoosh(0.6f, 600, 2600, seed);
    if (name == "missle.wav") return Whoosh(1.0f, 500, 3000, seed);
    if (name == "Pipe1.wav") {
        Wave w = BandPass(Rumble(0.5f, 6000, 1000, seed), 180, 8);
        Envelope(w, 0.003f, 0.12f);
        return w;
    }
    if (name == "click.wav") return Clicks(1, 0.02f, 2500, seed);
    if (name == "typing.wav") return Clicks(4, 0.07f, 3500, seed);
    if (name == "Rifling3.wav") return Clicks(7, 0.035f, 1800, seed);
    if (name == "Panel1.wav") return Notes({{880, 0.5f}, {1320, 1}}, 3, 0.08f, 0.05f);
    if (name == "Panel3.wav") return Notes({{180, 1}, {150, 1.2f}}, 1, 0.1f, 0.06f);
    if (name == "Pacdot2.wav") return Zap(0.09f, 500, 1400, 3, 0);
    if (name == "Mechanismus1.wav") return Servo(0.5f, 80, 140, seed);
    if (name == "Mechanismus2.wav") return Servo(0.4f, 120, 60, seed);
    if (name == "Mechanismus4.wav") return Servo(0.6f, 60, 100, seed);
    if (name == "RobotLimb2.wav") return Servo(0.35f, 200, 320, seed);
    if (name == "RobotLimb5.wav") {
        Wave w = Notes({{660, 0.6f}, {990, 0.6f}, {1320, 1}}, 3, 0.07f, 0.06f);
        Mixin(w, Servo(0.3f, 220, 340, seed), 0.4f);
        return w;
    }
    if (name == "crash.wav") {
        Wave w = Explosion(0.8f, 0.4f, 80, seed, 3.0f);
        Wave m = BandPass(Rumble(0.8f, 9000, 9000, seed + 5), 3400, 5);
        Envelope(m, 0.002f, 0.2f);
        Mixin(w, m, 0.7f);
        return w;
    }
    if (name == "splat.wav") {
        Wave w = Rumble(0.4f, 1800, 200, seed);
        Envelope(w, 0.002f, 0.08f);
        Wave b = Tone(0.3f, [](float t) { return 300 * std::exp(-t * 8); }, 0);
        Envelope(b, 0.002f, 0.05f);
        Mixin(w, b, 0.7f, 0.03f);
        return w;
    }
    if (name == "cow.wav") return Animal(true);
    if (name == "pig.wav") return Animal(false);
    if (name == "battle won.wav")
        return Notes({{523, 1}, {659, 1}, {784, 1}, {1047, 2.5f}, {784, 0.8f}, {1047, 3}}, 1, 0.14f, 0.25f);
    if (name == "battle lost.wav") return Notes({{392, 1.5f}, {370, 1.5f}, {349, 1.5f}, {330, 4}}, 2, 0.25f, 0.4f);
    // The fallback: the seed, and so the name, also sets how bright the blast is.
    return Explosion(0.8f, HashUnit(1, 2, 3, seed), 60, seed, 1);
}

Wave LoopRecipe(const std::string& name) {
    uint32_t seed = 900;
    if (name == "tank moving.wav") {
        // Engine: a pulse train at 36 Hz (whole periods in the loop) with track rattle, 0.5 s.
        size_t n = size_t(kRate / 2);
        float f = 36.0f;  // 0.5 s holds exactly 18 periods
        Wave e = Tone(0.7f, [=](float) { return f; }, 1, 0.2f);
        // The noise layers have no period that fits the loop, so they are what the cross-fade
        // really has to join; pulse and clank already match at the seam.
        Wave rattle = BandPass(Rumble(0.7f, 9000, 9000, seed), 1500, 3);
        Wave low = Rumble(0.7f, 120, 120, seed + 1);
        Wave src(e.size());
        for (size_t i = 0; i < src.size(); ++i) {
            float clank = 0.5f + 0.5f * std::sin(i * 2 * kPi * 8.0f / kRate);  // 8 Hz: 4 periods per loop
            src[i] = 0.5f * e[i] + rattle[i] * 0.6f * clank + low[i] * 2.0f;
        }
        src = BandPass(src, 250, 0.6f);
        return Loop(src, n);
    }
    // "jet.wav": roaring noise, 1 s.
    Wave a = Rumble(1.3f, 3000, 3000, seed + 2), b = HighPass(Rumble(1.3f, 9000, 9000, seed + 3), 2500);
    Wave src(a.size());
    for (size_t i = 0; i < src.size(); ++i) src[i] = a[i] * 1.5f + b[i] * 0.5f;
    return Loop(src, size_t(kRate));
}

}  // namespace

std::vector<uint8_t> WavFile(const std::vector<float>& samples, int rate) {
    std::vector<uint8_t> f;
    auto p32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) f.push_back(uint8_t(v >> (8 * i))); };
    auto p16 = [&](uint32_t v) { f.push_back(uint8_t(v)); f.push_back(uint8_t(v >> 8)); };
    uint32_t bytes = uint32_t(samples.size() * 2);
    f.insert(f.end(), {'R', 'I', 'F', 'F'});
    // The size counts all that follows this field: 36 header bytes plus the samples. One second at
    // 22050 Hz has 44100 sample bytes, so 44136 is written.
    p32(36 + bytes);
    f.insert(f.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    p32(16);
    p16(1);
    p16(1);
    p32(uint32_t(rate));
    p32(uint32_t(rate) * 2);
    p16(2);
    p16(16);
    f.insert(f.end(), {'d', 'a', 't', 'a'});
    p32(bytes);
    // Clamping comes before the conversion, as a value beyond 1 would not fit 16 bits. Full scale
    // is 32767 on both sides, so -1 becomes -32767.
    for (float s : samples) p16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    return f;
}

bool MakeSound(DataSet& out, const std::string& name) {
    bool loop = name == "tank moving.wav" || name == "jet.wav";
    Wave w = loop ? LoopRecipe(name) : Recipe(name);
    // Loops are scaled here and not with Normalise, whose fade at the end would be heard as a gap
    // on each repeat.
    if (loop) {
        float m = 1e-6f;
        for (float v : w) m = std::max(m, std::fabs(v));
        for (float& v : w) v = v / m * 0.7f;
    } else {
        // Blasts, shots and machines get a soft saturation: louder bodies under the same peak, more punch.
        static const char* const kClean[] = {"Panel1.wav", "Panel3.wav", "click.wav", "typing.wav", "Pacdot2.wav",
                                             "battle won.wav", "battle lost.wav"};
        bool clean = false;
        for (const char* c : kClean) clean |= name == c;
        if (!clean) {
            // The curve below depends on the level, so every effect is first brought to a peak of
            // 1. A sample of 0.25 then rises to about 0.64, while 1 stays 1.
            Normalise(w, 1.0f);
            for (float& v : w) v = std::tanh(v * 3.0f) / std::tanh(3.0f);
        }
        Normalise(w, 0.85f);
    }
    return out.Bytes("sound\\" + name, WavFile(w, kRate));
}
