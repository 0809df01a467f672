// The spectrum of what the mixer plays: a tap after the final mix keeps the last 1024 frames (channels averaged),
// and a request turns them into 512 band magnitudes through KissFFT. The tap runs on the mixer's thread; the lock
// guards the frames it leaves behind.
#include "host/SoundLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <mutex>

#include <kiss_fftr.h>

namespace host {

namespace {

const int kFrames = 2 * kSpectrumBands;

std::mutex s_lock;
bool s_active = false;
Uint16 s_format = 0;
int s_outputChannels = 0;
float s_frames[kFrames];        // ring of the latest mixed frames, oldest at s_next
int s_next = 0;
float s_bands[kSpectrumBands];
kiss_fftr_cfg s_fft = nullptr;

void TapMix(void*, Uint8* stream, int length) {
    std::lock_guard<std::mutex> hold(s_lock);
    if (!s_active || s_outputChannels < 1)
        return;
    const bool floats = s_format == AUDIO_F32SYS;
    const int bytes = floats ? 4 : 2;
    const int frames = length / (bytes * s_outputChannels);
    for (int f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < s_outputChannels; ++c) {
            const Uint8* at = stream + (size_t)(f * s_outputChannels + c) * bytes;
            if (floats) {
                float v;
                memcpy(&v, at, 4);
                sum += v;
            } else {
                Sint16 v;
                memcpy(&v, at, 2);
                sum += (float)v / 32768.0f;
            }
        }
        s_frames[s_next] = sum / (float)s_outputChannels;
        s_next = (s_next + 1) % kFrames;
    }
}

} // namespace

int FSOUND_DSP_SetSpectrumActive(int active) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    const bool open = Mix_QuerySpec(&rate, &format, &channels) != 0;
    if (!active) {
        if (open)
            Mix_SetPostMix(nullptr, nullptr);
        std::lock_guard<std::mutex> hold(s_lock);
        s_active = false;
        return 1;
    }
    if (!open || (format != AUDIO_S16SYS && format != AUDIO_F32SYS) || channels < 1)
        return 0;
    {
        std::lock_guard<std::mutex> hold(s_lock);
        s_format = format;
        s_outputChannels = channels;
        memset(s_frames, 0, sizeof s_frames);
        s_next = 0;
        s_active = true;
    }
    Mix_SetPostMix(TapMix, nullptr);
    return 1;
}

const float* FSOUND_DSP_GetSpectrum() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels))
        return nullptr;
    float window[kFrames];
    {
        std::lock_guard<std::mutex> hold(s_lock);
        if (!s_active)
            return nullptr;
        for (int i = 0; i < kFrames; ++i)
            window[i] = s_frames[(s_next + i) % kFrames];
    }
    if (!s_fft && !(s_fft = kiss_fftr_alloc(kFrames, 0, nullptr, nullptr)))
        return nullptr;
    // A Hann window keeps a tone in its own bands; its gain of one half is taken back below, so a full-scale
    // sine reads about 1 in its band.
    const float pi = 3.14159265f;
    for (int i = 0; i < kFrames; ++i)
        window[i] *= 0.5f - 0.5f * std::cos(2.0f * pi * (float)i / (float)(kFrames - 1));
    kiss_fft_cpx out[kFrames / 2 + 1];
    kiss_fftr(s_fft, window, out);
    for (int k = 0; k < kSpectrumBands; ++k) {
        const float magnitude = std::sqrt(out[k].r * out[k].r + out[k].i * out[k].i) / ((float)kFrames / 4.0f);
        s_bands[k] = magnitude > 1.0f ? 1.0f : magnitude;
    }
    return s_bands;
}

void StopSpectrumTap() { FSOUND_DSP_SetSpectrumActive(0); }

} // namespace host
