// Sound library start-up: the registry settings when they exist, else the first output rate that starts.
#include "engine/platform/SoundStartup.h"

#include "engine/platform/RegKey.h"
#include "engine/platform/SoundGuard.h"
#include "host/Clock.h"
#include "host/SoundLibrary.h"

using namespace host;

namespace {

const float kOldestVersion = 3.72f;
const int kDefaultChannels = 36;
const int kOutputWaveOut = 1;
const int kMixerDefault = 8;
const int kTriesPerRate = 3;
const uint32_t kRetryPauseMs = 100;

RegKey s_fmodKey;

} // namespace

// Returns 1 only when the library started with the stored settings. A missing key or a failed
// start gives 0, and InitSound goes on to its own list of rates.
int InitSoundFromRegistry() {
    if (s_fmodKey.Open(HKEY_CURRENT_USER, "Software\\Brindlemox Graphics\\fmod", KEY_ALL_ACCESS) != ERROR_SUCCESS)
        return 0;
    uint32_t hardware = 0, frequency = 44100, buffer = 0, channels = kDefaultChannels;
    s_fmodKey.QueryDword("hardware", &hardware);
    s_fmodKey.QueryDword("frequency", &frequency);
    s_fmodKey.QueryDword("buffer", &buffer);
    s_fmodKey.QueryDword("channels", &channels);
    // Output and buffer size must be chosen before FSOUND_Init, which opens the device with them.
    if (hardware == 0)
        GuardedSoundCall(0, [] { return FSOUND_SetOutput(kOutputWaveOut); });
    if (buffer != 0)
        GuardedSoundCall(0, [&] { return FSOUND_SetBufferSize((int)buffer); });
    return GuardedSoundCall(0, [&] { return FSOUND_Init((int)frequency, (int)channels, 0); }) == 1 ? 1 : 0;
}

int InitSound(bool keepOutput, int32_t rate, bool keepMixer) {
    // A fault in the version call reads as version 0, so a library that cannot even answer this
    // counts as too old and no start is tried.
    if (GuardedSoundCall(0.0f, [] { return FSOUND_GetVersion(); }) < kOldestVersion)
        return 0;
    // When this succeeds, the caller's keepOutput, rate and keepMixer are not used.
    if (InitSoundFromRegistry())
        return 1;
    if (!keepOutput)
        GuardedSoundCall(0, [] { return FSOUND_SetOutput(kOutputWaveOut); });
    if (!keepMixer)
        GuardedSoundCall(0, [] { return FSOUND_SetMixer(kMixerDefault); });
    // The caller's rate goes first. If nothing starts, 8 rates with 3 tries each make 24 attempts,
    // with 16 pauses of 100 ms, so a failing start holds the caller for at least about 1.6
    // seconds.
    const int32_t rates[] = {rate, 22050, 16000, 11025, 8000, 44100, 48000, 32000};
    for (int32_t tryRate : rates) {
        for (int attempt = 0; attempt < kTriesPerRate; ++attempt) {
            if (attempt)
                Sleep(kRetryPauseMs);
            if (GuardedSoundCall(0, [&] { return FSOUND_Init(tryRate, kDefaultChannels, 0); }) == 1) {
                uint32_t current = 0, highest = 0;
                GuardedSoundCall(0, [&] { return FSOUND_GetMemoryStats(&current, &highest); });
                return 1;
            }
        }
    }
    return 0;
}

// Answers 1 even when the library faults while closing.
int CloseSound() {
    GuardedSoundStep([] { FSOUND_Close(); });
    return 1;
}
