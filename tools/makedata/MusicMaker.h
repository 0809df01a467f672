// MusicMaker: the tracker modules of music\ (our own tunes and synthesised instruments), written as Impulse Tracker.
#pragma once

#include "DataSet.h"

#include <string>

// Every module the game falls back to, by file name.
extern const char* const kMusicNames[];
extern const int kMusicNameCount;

bool MakeMusic(DataSet& out, const std::string& name);
