// SoundManager: the one owner of sound (g_soundManager). It starts and stops the sound library, plays effects from
// a cache, plays one piece of music at a time, keeps the effects and music volumes, and pauses and resumes
// everything when the program loses and regains the focus. Without a working library every operation still
// answers, and the game plays on silently.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/String.h"
#include "engine/core/StringArray.h"
#include "engine/platform/ResourceCache.h"
#include "engine/platform/SoundRecord.h"

class SoundManager {
public:
                    SoundManager();
                    ~SoundManager();

    host::HRESULT   Init(bool keepOutput, int32_t rate, bool keepMixer);   // 0, or E_FAIL (no sound)
    host::HRESULT   Shutdown();                                             // 0; 1 when not initialised
    host::HRESULT   PreloadEffect(const char* name, const char* pakPath);
    // 0 loaded now, 1 cached, or the load's failure. volume 100 means the effects volume setting.
    host::HRESULT   PlayEffect(const char* name, const char* pakPath, bool loop, int32_t pan, int32_t volume);
    bool            IsEffectPlaying(const char* name);
    host::HRESULT   StopEffect(const char* name);
    host::HRESULT   StopAllEffects();
    // Without a pak path the name is a file path opened by the library. 1 when that music is already current
    // (and force is off), 0 started, else the failure; after a failure no music counts as current.
    host::HRESULT   PlayMusic(const char* name, const char* pakPath, bool loop, bool force);
    host::HRESULT   StopMusic(const char* name);
    void            PauseAll();
    void            ResumeAll();
    void            SetEffectsVolume(int32_t volume);   // 0..100
    void            SetMusicVolume(int32_t volume);     // 0..100
    bool            IsMusicPlaying();                   // the current music has not played out

    // Play list: music played one after the other. A track is a music name and its pak path ("" for a file
    // beside the executable, as PlayMusic takes it).
    bool            AddTrack(const char* name, const char* pakPath);   // false for an empty name or no memory
    void            ClearTracks();                      // also leaves play-list mode
    int32_t         TrackCount() const { return m_trackNames.Count(); }
    int32_t         CurrentTrack() const { return m_track; }
    bool            IsPlayingList() const { return m_playList != 0; }
    // Starts track index (forced, not looping) and enters play-list mode; E_INVALIDARG for no such track.
    host::HRESULT   PlayTrack(int32_t index);
    host::HRESULT   NextTrack();                        // the one after the current, wrapping
    host::HRESULT   PreviousTrack();
    // Once a frame: in play-list mode and not paused, a track that played out is followed by the next. True
    // when a track started.
    bool            UpdatePlayList();
    void            StopPlayList();                     // leaves play-list mode and stops the music

    // Channel tracking: borrowed copies of records playing on channels, so that pausing, resuming and stopping
    // reach them. Finished ones are let go by ReleaseFinishedChannels.
    bool            TrackChannel(const SoundRecord& record);
    int32_t         TrackedChannelCount() const { return m_channels.Count(); }
    int32_t         ReleaseFinishedChannels();          // how many were let go
    void            StopTrackedChannels();              // stops them all and forgets them

    // The spectrum of the mixed output, off until asked for. GetSpectrum folds the library's bands into count
    // bands (1..512, low to high frequencies, magnitudes 0..1): count, or 0 (bands zeroed) without a spectrum.
    bool            SetSpectrumEnabled(bool on);
    int32_t         GetSpectrum(float* bands, int32_t count);

    bool            IsInitialised() const { return m_initialised != 0; }
    bool            IsPaused() const { return m_paused != 0; }
    int32_t         EffectsVolume() const { return m_effectsVolume; }
    int32_t         MusicVolume() const { return m_musicVolume; }
    const String&   CurrentMusic() const { return m_currentMusic; }
    SoundRecord*    StreamRecord() { return m_stream; }
    ResourceCache&  Effects() { return m_effects; }
    ResourceCache&  Music() { return m_music; }

private:
                    SoundManager(const SoundManager&) = delete;
    SoundManager&   operator=(const SoundManager&) = delete;

    void            FreeStream();
    void            SetAllPaused(bool paused);
    template <typename F>
    static void     ForEachRecord(ResourceCache& cache, F each);

    ResourceCache           m_effects;
    ResourceCache           m_music;
    StringArray             m_trackNames;       // play list: not used by the game
    StringArray             m_trackPaks;
    [[maybe_unused]] int32_t m_playList;        // kept with the play list, which nothing reads yet
    [[maybe_unused]] int32_t m_track;
    int32_t                 m_initialised;
    int32_t                 m_effectsVolume;
    int32_t                 m_musicVolume;
    String                  m_currentMusic;
    int32_t                 m_paused;
    SoundRecord*            m_stream;           // owned: the music opened from a file
    GrowArray<SoundRecord>  m_channels;         // nothing adds to it; pausing walks it
};

extern SoundManager g_soundManager;
