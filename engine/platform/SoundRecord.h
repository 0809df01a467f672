// SoundRecord: one loaded sample, tracker module or music stream, with the library calls that act on it. Every
// call into the library is guarded: a fault inside counts as a failed call and the operation goes on. A borrowed
// record names another record's library objects and never frees them.
#pragma once
#include <cstdint>

#include "host/SoundLibrary.h"

class SoundRecord {
public:
                        SoundRecord();

    bool                LoadSample(const uint8_t* data, uint32_t size);   // from a WAV file's bytes
    bool                LoadSong(const uint8_t* data, uint32_t size);     // from a tracker module's bytes
    bool                OpenFile(const char* path);     // ".mp3", ".ogg", ".wma" stream; else a module file
    void                Play(bool loop);
    void                SetLoop(bool loop);
    // percent 0..100; master: the effects' master volume instead of this record's.
    void                SetVolume(int32_t percent, bool master = false);
    void                SetPan(int32_t pan);            // -100 left .. 100 right; samples only
    void                Stop();
    void                Pause();
    void                Resume();
    bool                IsPlaying();
    // The library says it played out: a sample's channel stopped or went to another sample, a module finished,
    // the stream's voice stopped. Unlike IsPlaying, an open stream that ended counts as finished.
    bool                HasFinished();
    void                Free();
    void                Borrow(const SoundRecord& other);

    host::SoundModule*  m_module;
    host::SoundSample*  m_sample;
    host::SoundStream*  m_stream;
    uint32_t            m_streamWord;
    int32_t             m_channel;
    uint8_t             m_ended;        // nothing sets it, so an open stream counts as playing
    uint8_t             m_borrowed;
    uint8_t             m_looping;      // the sample's last start was a looping one
    uint32_t            m_tag;
    uint32_t            m_owner;
    uint32_t            m_progress;

private:
    bool                ChannelStillPlaysSample();
    void                SetPaused(bool paused);
};
