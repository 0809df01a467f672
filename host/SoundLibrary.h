// The sound library the sound manager drives: samples on mixer channels, one music voice for streams and tracker
// modules, a master volume for effects. Built over SDL2_mixer. Channels 0..n-1 are the mixer's; the music voice
// answers as channel n. Results follow the calls the manager makes: 1/0, handles or null, channel or -1.
// Tests can record the calls made and make chosen calls fail or fault. The headless host has no audio device:
// unless SDL_AUDIODRIVER says otherwise it opens the mixer's dummy driver.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct SoundSample;
struct SoundModule;
struct SoundStream;

// Sample modes and loop modes.
const uint32_t FSOUND_LOOP_OFF    = 0x1;
const uint32_t FSOUND_LOOP_NORMAL = 0x2;
const uint32_t FSOUND_LOADMEMORY  = 0x8000;
const int      FSOUND_FREE        = -1;     // any free sample slot or channel

float        FSOUND_GetVersion();
int          FSOUND_SetOutput(int output);
int          FSOUND_SetMixer(int mixer);
int          FSOUND_SetBufferSize(int ms);
int          FSOUND_Init(int rate, int channels, uint32_t flags);
void         FSOUND_Close();
int          FSOUND_GetMemoryStats(uint32_t* current, uint32_t* highest);
int          FSOUND_SetSFXMasterVolume(int volume);             // 0..255
int          FSOUND_GetDriver();
const char*  FSOUND_GetDriverName(int driver);                  // the mixer's audio driver, or ""
int          FSOUND_GetOutputRate();                            // 0 while closed
int          FSOUND_GetMaxSamples();
int          FSOUND_GetMaxChannels();

// A sample from memory (a WAV file's bytes; they are copied).
SoundSample* FSOUND_Sample_Load(int index, const uint8_t* data, uint32_t mode, int offset, int length);
void         FSOUND_Sample_Free(SoundSample* sample);
int          FSOUND_Sample_SetMode(SoundSample* sample, uint32_t mode);

int          FSOUND_PlaySound(int channel, SoundSample* sample);    // the channel, or -1
int          FSOUND_SetLoopMode(int channel, uint32_t mode);
SoundSample* FSOUND_GetCurrentSample(int channel);                  // the sample last started there
int          FSOUND_IsPlaying(int channel);
int          FSOUND_SetVolume(int channel, int volume);             // 0..255
int          FSOUND_SetPan(int channel, int pan);                   // 0 left .. 255 right
int          FSOUND_StopSound(int channel);
int          FSOUND_SetPaused(int channel, int paused);

// Tracker modules: from memory (mode has FSOUND_LOADMEMORY; data are the bytes, copied) or from a file path.
SoundModule* FMUSIC_LoadSongEx(const void* nameOrData, int offset, int length, uint32_t mode, const int* samples,
                               int sampleCount);
int          FMUSIC_FreeSong(SoundModule* module);
int          FMUSIC_PlaySong(SoundModule* module);
int          FMUSIC_StopSong(SoundModule* module);
int          FMUSIC_SetLooping(SoundModule* module, int loop);
int          FMUSIC_SetMasterVolume(SoundModule* module, int volume);    // 0..255
int          FMUSIC_SetPaused(SoundModule* module, int paused);
int          FMUSIC_IsFinished(SoundModule* module);

// Streams: compressed music opened from a file path.
SoundStream* FSOUND_Stream_Open(const char* path, uint32_t mode, int offset, int length);
int          FSOUND_Stream_Close(SoundStream* stream);
int          FSOUND_Stream_Play(int channel, SoundStream* stream);      // the music channel, or -1
int          FSOUND_Stream_Stop(SoundStream* stream);
int          FSOUND_Stream_SetLoopCount(SoundStream* stream, int count);    // -1 endless, 0 once
int          FSOUND_Stream_SetMode(SoundStream* stream, uint32_t mode);

// The spectrum of the mixed output: band k of kSpectrumBands covers k * rate / (2 * kSpectrumBands) Hz, magnitudes
// 0..1. Null while the tap is off or the mixer is closed. Closing the library switches the tap off.
const int    kSpectrumBands = 512;
int          FSOUND_DSP_SetSpectrumActive(int active);              // 1, or 0 when the mixer cannot be tapped
const float* FSOUND_DSP_GetSpectrum();
void         StopSpectrumTap();

// ---- tests
enum class SoundFailure { Fail, Fault };    // the call answers failure / raises SIGSEGV inside the library
void RecordSoundCalls(bool on);             // also clears what was recorded
const std::vector<std::string>& RecordedSoundCalls();   // "FSOUND_Init 44100 36 0", ...
// The next `times` calls of that name fail in the given way (0 clears).
void InjectSoundFailure(const char* call, int times, SoundFailure how);
void ClearSoundFailures();

} // namespace host
