// SoundMaker: synthesised sound effects (16-bit mono PCM WAV at 22050 Hz) for every name the game plays.
#pragma once

#include "DataSet.h"

#include <string>
#include <vector>

// The effects the game names itself; every effect is written as "sound\<name>".
extern const char* const kSoundNames[];
extern const int kSoundNameCount;

// Writes one effect; names without a recipe of their own get a generic blast chosen by the name.
bool MakeSound(DataSet& out, const std::string& name);
// A WAV file of 16-bit mono samples.
std::vector<uint8_t> WavFile(const std::vector<float>& samples, int rate);
