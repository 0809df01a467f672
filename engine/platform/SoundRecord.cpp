// SoundRecord: the library calls behind one sample, module or stream, each behind the fault guard.
#include "engine/platform/SoundRecord.h"

#include <cstring>

#include "engine/platform/SoundGuard.h"

using namespace host;

namespace {

const uint32_t kSampleFromMemory = 0x80A9;  // from memory, unsigned, mono, 8 bits, loop off
const uint32_t kSongFromMemory = 0x8002;    // from memory, loop normal
const uint32_t kSongFromFile = 0x2;         // loop normal

uint32_t LoopMode(bool loop) { return loop ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF; }

bool IsStreamPath(const char* path) {
    return strstr(path, ".mp3") || strstr(path, ".ogg") || strstr(path, ".wma");
}

} // namespace

// Channel -1 means no channel. With all three library pointers null, the other methods find
// nothing to act on, and HasFinished answers true.
SoundRecord::SoundRecord()
    : m_module(nullptr), m_sample(nullptr), m_stream(nullptr), m_streamWord(0), m_channel(-1), m_ended(0),
      m_borrowed(0), m_looping(0), m_tag(0), m_owner(0), m_progress(0) {}

bool SoundRecord::LoadSample(const uint8_t* data, uint32_t size) {
    Free();
    // A fault gives the same null as a refused load, so the caller sees false either way and the
    // record is left empty.
    m_sample = GuardedSoundCall((SoundSample*)nullptr,
                                [&] { return FSOUND_Sample_Load(FSOUND_FREE, data, kSampleFromMemory, 0, (int)size); });
    return m_sample != nullptr;
}

bool SoundRecord::LoadSong(const uint8_t* data, uint32_t size) {
    Free();
    m_module = GuardedSoundCall((SoundModule*)nullptr,
                                [&] { return FMUSIC_LoadSongEx(data, 0, (int)size, kSongFromMemory, nullptr, 0); });
    return m_module != nullptr;
}

bool SoundRecord::OpenFile(const char* path) {
    Free();
    // Checked after Free, so a null path still empties the record.
    if (!path)
        return false;
    if (IsStreamPath(path))
        m_stream = GuardedSoundCall((SoundStream*)nullptr, [&] { return FSOUND_Stream_Open(path, 0, 0, 0); });
    else
        m_module = GuardedSoundCall((SoundModule*)nullptr,
                                    [&] { return FMUSIC_LoadSongEx(path, 0, 0, kSongFromFile, nullptr, 0); });
    return m_module || m_stream;
}

void SoundRecord::Play(bool loop) {
    if (m_sample) {
        // The record follows one channel, so a loop still playing is never left behind on another: asked for
        // again it goes on as it is, and a single shot ends it first (nothing could stop it afterwards).
        if (m_looping && IsPlaying()) {
            if (loop)
                return;
            GuardedSoundCall(0, [&] { return FSOUND_StopSound(m_channel); });
        }
        // Read by the next Play to tell whether a loop may still be running on m_channel.
        m_looping = loop ? 1 : 0;
        m_channel = GuardedSoundCall(-1, [&] { return FSOUND_PlaySound(FSOUND_FREE, m_sample); });
        // No channel was given, or the call faulted: there is nothing to set a loop mode on, and
        // m_channel stays -1 so later calls leave the channels alone.
        if (m_channel == -1)
            return;
        // Samples are loaded with looping off, so the mode is set on the channel after each start
        // and does not change the sample itself.
        GuardedSoundCall(0, [&] { return FSOUND_SetLoopMode(m_channel, LoopMode(loop)); });
    } else if (m_module) {
        GuardedSoundCall(0, [&] { return FMUSIC_PlaySong(m_module); });
        GuardedSoundCall(0, [&] { return FMUSIC_SetLooping(m_module, loop ? 1 : 0); });
    } else if (m_stream) {
        m_ended = 0;
        m_progress = 0;
        m_channel = GuardedSoundCall(-1, [&] { return FSOUND_Stream_Play(FSOUND_FREE, m_stream); });
        if (!loop)
            GuardedSoundCall(0, [&] { return FSOUND_Stream_SetLoopCount(m_stream, 0); });
    }
}

void SoundRecord::SetLoop(bool loop) {
    if (m_sample) {
        // Changes the sample, not the channel in m_channel, unlike the loop mode that Play sets.
        GuardedSoundCall(0, [&] { return FSOUND_Sample_SetMode(m_sample, LoopMode(loop)); });
    } else if (m_module) {
        GuardedSoundCall(0, [&] { return FMUSIC_SetLooping(m_module, loop ? 1 : 0); });
    } else if (m_stream) {
        // A count of -1 repeats without end, 0 plays once.
        GuardedSoundCall(0, [&] { return FSOUND_Stream_SetLoopCount(m_stream, loop ? -1 : 0); });
        if (loop)
            GuardedSoundCall(0, [&] { return FSOUND_Stream_SetMode(m_stream, FSOUND_LOOP_NORMAL); });
    }
}

// A channel the library has since given to another sample is left alone.
bool SoundRecord::ChannelStillPlaysSample() {
    // The null fallback for a fault can never match, because m_sample is known to be set by then.
    // A fault therefore reads as "not ours" and the channel is not touched.
    return m_sample && m_channel != -1 &&
           GuardedSoundCall((SoundSample*)nullptr, [&] { return FSOUND_GetCurrentSample(m_channel); }) == m_sample;
}

// Scales 0..100 to the library's 0..255 and drops the fraction: 50 gives 127. A sample's volume
// lives on its channel, so it is only set while that channel plays the sample and must be given
// again after each Play. A module takes the volume itself and needs no channel.
void SoundRecord::SetVolume(int32_t percent, bool master) {
    const int value = (int)((float)percent * 2.55f);
    if (master) {
        GuardedSoundCall(0, [&] { return FSOUND_SetSFXMasterVolume(value); });
    } else if (m_sample) {
        if (ChannelStillPlaysSample() && GuardedSoundCall(0, [&] { return FSOUND_IsPlaying(m_channel); }) == 1)
            GuardedSoundCall(0, [&] { return FSOUND_SetVolume(m_channel, value); });
    } else if (m_module) {
        GuardedSoundCall(0, [&] { return FMUSIC_SetMasterVolume(m_module, value); });
    } else if (m_stream) {
        GuardedSoundCall(0, [&] { return FSOUND_SetVolume(m_channel, value); });
    }
}

void SoundRecord::SetPan(int32_t pan) {
    if (!ChannelStillPlaysSample())
        return;
    // Moves -100..100 to the library's 0..255: -100 gives 0, 0 gives 127 and 50 gives 191. Modules
    // and streams never get here, since the channel check needs a sample.
    const int value = (int)((float)(pan + 100) * 1.275f);
    GuardedSoundCall(0, [&] { return FSOUND_SetPan(m_channel, value); });
}

// The sample, module or stream stays loaded, so Play can start it again. Only Free gives it up.
void SoundRecord::Stop() {
    if (m_module) {
        GuardedSoundCall(0, [&] { return FMUSIC_StopSong(m_module); });
    } else if (m_sample) {
        if (ChannelStillPlaysSample())
            GuardedSoundCall(0, [&] { return FSOUND_StopSound(m_channel); });
    } else if (m_stream) {
        GuardedSoundCall(0, [&] { return FSOUND_Stream_Stop(m_stream); });
    }
}

void SoundRecord::SetPaused(bool paused) {
    if (m_module) {
        GuardedSoundCall(0, [&] { return FMUSIC_SetPaused(m_module, paused ? 1 : 0); });
    } else if (m_sample) {
        if (ChannelStillPlaysSample())
            GuardedSoundCall(0, [&] { return FSOUND_SetPaused(m_channel, paused ? 1 : 0); });
    } else if (m_stream) {
        GuardedSoundCall(0, [&] { return FSOUND_SetPaused(m_channel, paused ? 1 : 0); });
    }
}

void SoundRecord::Pause() { SetPaused(true); }
void SoundRecord::Resume() { SetPaused(false); }

bool SoundRecord::IsPlaying() {
    if (m_sample)
        return ChannelStillPlaysSample() && GuardedSoundCall(0, [&] { return FSOUND_IsPlaying(m_channel); }) == 1;
    // The fallback 0 makes a module whose query faults count as playing, whereas HasFinished uses
    // 1 and counts it as finished.
    if (m_module)
        return GuardedSoundCall(0, [&] { return FMUSIC_IsFinished(m_module); }) == 0;
    if (m_stream)
        return !m_ended;
    return false;
}

void SoundRecord::Free() {
    // A borrowed record leaves here before anything is stopped or freed; its pointers belong to
    // the record it was copied from.
    if (m_borrowed)
        return;
    if (m_module) {
        GuardedSoundCall(0, [&] { return FMUSIC_StopSong(m_module); });
        GuardedSoundCall(0, [&] { return FMUSIC_FreeSong(m_module); });
    }
    if (m_sample) {
        GuardedSoundStep([&] { FSOUND_Sample_Free(m_sample); });
        // Forgetting the channel keeps later volume, pan and pause calls off a channel the library
        // may give to another sound.
        m_channel = -1;
    }
    if (m_stream) {
        GuardedSoundCall(0, [&] { return FSOUND_Stream_Close(m_stream); });
        m_channel = -1;
    }
    // Clearing the pointers makes a second Free harmless, which matters because the load methods
    // and OpenFile each begin with one.
    m_module = nullptr;
    m_sample = nullptr;
    m_stream = nullptr;
    m_streamWord = 0;
}

void SoundRecord::Borrow(const SoundRecord& other) {
    *this = other;
    // Set after the copy, which would otherwise overwrite it with the other record's flag.
    // Anything this record held before is not freed, so borrow into a fresh record, as
    // TrackChannel does.
    m_borrowed = 1;
}

bool SoundRecord::HasFinished() {
    if (m_sample)
        return !IsPlaying();
    if (m_module)
        return GuardedSoundCall(1, [&] { return FMUSIC_IsFinished(m_module); }) != 0;
    // A stream that never got a channel counts as finished, as does one whose query faults, so a
    // play list moves on and does not wait for it.
    if (m_stream)
        return m_channel < 0 || GuardedSoundCall(0, [&] { return FSOUND_IsPlaying(m_channel); }) != 1;
    return true;
}
