// SoundManager: the effects and music caches, the music stream, the volumes and pausing.
#include "engine/platform/SoundManager.h"

#include <new>

#include "engine/platform/SoundGuard.h"
#include "engine/platform/SoundLoader.h"
#include "engine/platform/SoundStartup.h"

// The loader is defined here, before the manager, so that it outlives the caches that unload through it at exit.
SoundLoader g_soundLoader;
SoundManager g_soundManager;

namespace {

const int kCacheGrowStep = 32;
const int kChannelGrowStep = 16;
const int kChannelCapacity = 32;
const int32_t kUseSetting = 100;    // an effect's volume 100 means "the effects volume setting"

} // namespace

SoundManager::SoundManager()
    : m_effects(&g_soundLoader, kCacheGrowStep), m_music(&g_soundLoader, kCacheGrowStep), m_playList(0), m_track(0),
      m_initialised(0), m_effectsVolume(100), m_musicVolume(100), m_paused(0), m_stream(nullptr) {
    m_channels.SetGrowStep(kChannelGrowStep);
    m_channels.SetCapacity(kChannelCapacity, false);
}

SoundManager::~SoundManager() { Shutdown(); }

template <typename F>
void SoundManager::ForEachRecord(ResourceCache& cache, F each) {
    for (int i = 0; i < cache.Count(); ++i)
        if (SoundRecord* record = static_cast<SoundRecord*>(cache.HandleAt(i)))
            each(*record);
}

host::HRESULT SoundManager::Init(bool keepOutput, int32_t rate, bool keepMixer) {
    // A second start would pull the library out from under the records already loaded.
    if (m_initialised)
        return host::S_OK;
    if (!InitSound(keepOutput, rate, keepMixer))
        return host::E_FAIL;
    m_initialised = 1;
    return host::S_OK;
}

host::HRESULT SoundManager::Shutdown() {
    if (!m_initialised)
        return host::S_FALSE;
    m_initialised = 0;
    m_currentMusic.Clear();
    m_paused = 0;
    FreeStream();
    m_effects.ReleaseAll();
    m_music.ReleaseAll();
    CloseSound();
    return host::S_OK;
}

host::HRESULT SoundManager::PreloadEffect(const char* name, const char* pakPath) {
    return m_effects.Acquire(name, nullptr, pakPath);
}

host::HRESULT SoundManager::PlayEffect(const char* name, const char* pakPath, bool loop, int32_t pan,
                                       int32_t volume) {
    if (!name || !*name)
        return host::E_INVALIDARG;
    void* handle = nullptr;
    const host::HRESULT r = m_effects.Acquire(name, &handle, pakPath);
    if (host::Failed(r) || !handle)
        return r;
    SoundRecord* record = static_cast<SoundRecord*>(handle);
    record->Play(loop);
    record->SetVolume(volume == kUseSetting ? m_effectsVolume : volume);
    record->SetPan(pan);
    return r;
}

bool SoundManager::IsEffectPlaying(const char* name) {
    if (!name || !*name)
        return false;
    SoundRecord* record = static_cast<SoundRecord*>(m_effects.Find(name));
    return record && record->IsPlaying();
}

host::HRESULT SoundManager::StopEffect(const char* name) {
    if (!name || !*name)
        return host::E_INVALIDARG;
    if (SoundRecord* record = static_cast<SoundRecord*>(m_effects.Find(name)))
        record->Stop();
    return host::S_OK;
}

host::HRESULT SoundManager::StopAllEffects() {
    ForEachRecord(m_effects, [](SoundRecord& record) { record.Stop(); });
    return host::S_OK;
}

void SoundManager::FreeStream() {
    if (!m_stream)
        return;
    m_stream->Free();
    delete m_stream;
    m_stream = nullptr;
}

host::HRESULT SoundManager::PlayMusic(const char* name, const char* pakPath, bool loop, bool force) {
    if (!force && name && m_currentMusic == name)
        return host::S_FALSE;
    FreeStream();
    // Whatever played is gone now; until the new music starts nothing is current, so a name that failed can be
    // tried again.
    m_currentMusic.Clear();
    if (pakPath) {
        if (m_music.Count())
            m_music.ReleaseAll();
        if (!name)
            return host::E_INVALIDARG;
        void* handle = nullptr;
        const host::HRESULT r = m_music.Acquire(name, &handle, pakPath);
        if (host::Failed(r) || !handle)
            return host::Failed(r) ? r : host::E_FAIL;
        SoundRecord* record = static_cast<SoundRecord*>(handle);
        record->Play(loop);
        record->SetVolume(m_musicVolume);
    } else {
        m_stream = new (std::nothrow) SoundRecord();
        if (!m_stream)
            return host::E_OUTOFMEMORY;
        if (!m_stream->OpenFile(name)) {
            FreeStream();
            return host::E_FAIL;
        }
        m_stream->Play(loop);
        m_stream->SetVolume(m_musicVolume);
        m_stream->SetLoop(loop);
    }
    m_currentMusic = name;
    return host::S_OK;
}

host::HRESULT SoundManager::StopMusic(const char* name) {
    const String which = name ? String(name) : m_currentMusic;
    if (SoundRecord* record = static_cast<SoundRecord*>(m_music.Find(which.c_str())))
        record->Stop();
    m_currentMusic.Clear();
    FreeStream();
    return host::S_OK;
}

// Effects, cached music, the channel list, then the stream; a flag, not a count, so pauses do not add up.
void SoundManager::SetAllPaused(bool paused) {
    auto apply = [paused](SoundRecord& record) {
        if (paused)
            record.Pause();
        else
            record.Resume();
    };
    ForEachRecord(m_effects, apply);
    ForEachRecord(m_music, apply);
    for (SoundRecord& record : m_channels)
        apply(record);
    if (m_stream)
        apply(*m_stream);
    m_paused = paused ? 1 : 0;
}

void SoundManager::PauseAll() { SetAllPaused(true); }
void SoundManager::ResumeAll() { SetAllPaused(false); }

// Volumes are percentages; anything else (a damaged settings file) is held to 0..100 before it is scaled.
static int32_t ClampVolume(int32_t volume) { return volume < 0 ? 0 : volume > 100 ? 100 : volume; }

void SoundManager::SetEffectsVolume(int32_t volume) {
    volume = ClampVolume(volume);
    GuardedSoundCall(0, [&] { return host::FSOUND_SetSFXMasterVolume(volume * 255 / 100); });
    m_effectsVolume = volume;
}

void SoundManager::SetMusicVolume(int32_t volume) {
    volume = ClampVolume(volume);
    if (m_stream)
        m_stream->SetVolume(volume);
    ForEachRecord(m_music, [volume](SoundRecord& record) { record.SetVolume(volume); });
    m_musicVolume = volume;
}
