// Starting and stopping the sound library: the registry's "fmod" settings first, then a list of output rates.
#pragma once
#include <cstdint>

// 1 when the library runs, 0 when there is no sound (too old a library, or no rate that starts).
int  InitSound(bool keepOutput, int32_t rate, bool keepMixer);
// HKCU "Software\Brindlemox Graphics\fmod": hardware, frequency, buffer, channels. 0 without the key or when
// the library does not start with them. The key stays open until the program ends.
int  InitSoundFromRegistry();
int  CloseSound();   // 1
