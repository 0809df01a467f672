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

// Both caches fill their handles through SoundLoader::Load, which stores SoundRecord pointers as
// void*, so the cast back is valid. Empty handles are stepped over.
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

// Also run by the destructor, where it returns at once if Init never succeeded or Shutdown has
// already run. Clearing m_initialised lets a later Init start the library again.
host::HRESULT SoundManager::Shutdown() {
    if (!m_initialised)
        return host::S_FALSE;
    m_initialised = 0;
    m_currentMusic.Clear();
    m_paused = 0;
    // The stream and both caches go before CloseSound, because freeing their records still calls
    // into the library.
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
    // Play must come first: it gives the record its channel, and SetVolume and SetPan act on that
    // channel. Set before Play, they would find no channel playing this sample and do nothing.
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

// Looks the name up without loading it, so stopping an effect that is not in the cache does
// nothing and still answers S_OK.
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
        // Cached music is let go before the new piece is acquired, so the old module does not play
        // on under the new one: SoundRecord::Free stops a song before freeing it.
        if (m_music.Count())
            m_music.ReleaseAll();
        if (!name)
            return host::E_INVALIDARG;
        void* handle = nullptr;
        const host::HRESULT r = m_music.Acquire(name, &handle, pakPath);
        // Success without a handle leaves nothing to play, so it is turned into E_FAIL.
        if (host::Failed(r) || !handle)
            return host::Failed(r) ? r : host::E_FAIL;
        SoundRecord* record = static_cast<SoundRecord*>(handle);
        record->Play(loop);
        record->SetVolume(m_musicVolume);
    } else {
        m_stream = new (std::nothrow) SoundRecord();
        if (!m_stream)
            return host::E_OUTOFMEMORY;
        // OpenFile refuses a null name, so that case ends here as E_FAIL. FreeStream also resets
        // m_stream, which would otherwise make IsMusicPlaying and SetAllPaused act on an empty
        // record.
        if (!m_stream->OpenFile(name)) {
            FreeStream();
            return host::E_FAIL;
        }
        m_stream->Play(loop);
        m_stream->SetVolume(m_musicVolume);
        // For a stream, Play only sets the loop count when not looping; SetLoop adds the endless
        // count and the loop mode that a looping stream needs.
        m_stream->SetLoop(loop);
    }
    m_currentMusic = name;
    return host::S_OK;
}

// A null name means the current music. A cached piece is only stopped and stays loaded, while a
// streamed one is closed and deleted by FreeStream.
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
    // Scales the percentage to the library's 0..255 in whole numbers: 50 gives 12750 / 100 = 127.
    // The member keeps the percentage, which PlayEffect hands to SoundRecord::SetVolume.
    GuardedSoundCall(0, [&] { return host::FSOUND_SetSFXMasterVolume(volume * 255 / 100); });
    m_effectsVolume = volume;
}

void SoundManager::SetMusicVolume(int32_t volume) {
    volume = ClampVolume(volume);
    if (m_stream)
        m_stream->SetVolume(volume);
    // Records get the percentage, since SoundRecord::SetVolume does its own scaling. The stored
    // value is what PlayMusic gives the next piece.
    ForEachRecord(m_music, [volume](SoundRecord& record) { record.SetVolume(volume); });
    m_musicVolume = volume;
}

bool SoundManager::IsMusicPlaying() {
    if (m_currentMusic.IsEmpty())
        return false;
    // Asks HasFinished, not IsPlaying: an open stream reports IsPlaying even after it has played
    // out, and the play list would then never move on.
    if (m_stream)
        return !m_stream->HasFinished();
    SoundRecord* record = static_cast<SoundRecord*>(m_music.Find(m_currentMusic.c_str()));
    return record && !record->HasFinished();
}

// ---- play list

bool SoundManager::AddTrack(const char* name, const char* pakPath) {
    if (!name || !*name)
        return false;
    if (!m_trackNames.Append(String(name)))
        return false;
    if (!m_trackPaks.Append(String(pakPath))) {
        // PlayTrack reads both arrays with one index, so they must stay the same length. If the
        // pak path of a fourth track cannot be stored, its name at index 3 is taken off again.
        m_trackNames.RemoveRange(m_trackNames.Count() - 1, 1);
        return false;
    }
    return true;
}

// Music that is already playing goes on; only the list, the position and the mode are reset.
void SoundManager::ClearTracks() {
    m_trackNames.Free();
    m_trackPaks.Free();
    m_playList = 0;
    m_track = 0;
}

host::HRESULT SoundManager::PlayTrack(int32_t index) {
    if (index < 0 || index >= m_trackNames.Count())
        return host::E_INVALIDARG;
    // The position moves before the track is tried and stays moved if it fails. UpdatePlayList
    // relies on this to step past a track that cannot be played.
    m_track = index;
    m_playList = 1;
    const String& pak = m_trackPaks[index];
    // Forced, because a list of one track, or the same name twice in a row, would otherwise get
    // S_FALSE and not start again. An empty pak path becomes null, which PlayMusic takes as a file
    // path.
    return PlayMusic(m_trackNames[index].c_str(), pak.IsEmpty() ? nullptr : pak.c_str(), false, true);
}

host::HRESULT SoundManager::NextTrack() {
    const int32_t n = m_trackNames.Count();
    // With three tracks, track 2 is followed by (2 + 1) % 3 = 0. The check for an empty list also
    // keeps the remainder from dividing by zero.
    return n == 0 ? host::E_INVALIDARG : PlayTrack((m_track + 1) % n);
}

host::HRESULT SoundManager::PreviousTrack() {
    const int32_t n = m_trackNames.Count();
    // Adding n before taking 1 away keeps the value from going negative: with three tracks, track
    // 0 goes back to (0 + 3 - 1) % 3 = 2.
    return n == 0 ? host::E_INVALIDARG : PlayTrack((m_track + n - 1) % n);
}

// A track that cannot be played is passed over; after one round without success the list stops trying.
bool SoundManager::UpdatePlayList() {
    if (!m_playList || m_paused || !m_initialised || IsMusicPlaying())
        return false;
    // Each try moves m_track on by one, so the loop visits every track once at most. With tracks 0
    // to 2 and track 0 just ended, a missing track 1 fails and track 2 is tried next.
    for (int32_t tries = 0; tries < m_trackNames.Count(); ++tries)
        if (!host::Failed(NextTrack()))
            return true;
    // Has to follow the loop, since each PlayTrack call switches the mode on again, even for a
    // track that then fails.
    m_playList = 0;
    return false;
}

void SoundManager::StopPlayList() {
    // Leaving the mode first keeps UpdatePlayList from taking the stopped music for a track that
    // has ended.
    m_playList = 0;
    StopMusic(nullptr);
}

// ---- channel tracking

bool SoundManager::TrackChannel(const SoundRecord& record) {
    // The copy is marked as borrowed, so it never frees the sample or music it names. The lender
    // must keep those loaded while the copy is tracked.
    SoundRecord copy;
    copy.Borrow(record);
    return m_channels.Append(copy) != 0;
}

int32_t SoundManager::ReleaseFinishedChannels() {
    int32_t released = 0;
    for (int i = 0; i < m_channels.Count(); ++i) {
        if (m_channels[i].HasFinished()) {
            m_channels.RemoveAtSwap(i);
            ++released;
        }
    }
    return released;
}

void SoundManager::StopTrackedChannels() {
    for (SoundRecord& record : m_channels)
        record.Stop();
    // Dropping the count is enough: the records are borrowed and SoundRecord has no destructor, so
    // there is nothing to release.
    m_channels.m_count = 0;
}

// ---- spectrum

bool SoundManager::SetSpectrumEnabled(bool on) {
    return GuardedSoundCall(0, [&] { return host::FSOUND_DSP_SetSpectrumActive(on ? 1 : 0); }) == 1;
}

int32_t SoundManager::GetSpectrum(float* bands, int32_t count) {
    if (!bands || count < 1)
        return 0;
    // With no more bands asked for than the library has, each output band covers at least one
    // library band. Entries of the caller's array past this limit are left as they were.
    if (count > host::kSpectrumBands)
        count = host::kSpectrumBands;
    const float* spectrum = GuardedSoundCall((const float*)nullptr, [] { return host::FSOUND_DSP_GetSpectrum(); });
    for (int32_t i = 0; i < count; ++i)
        bands[i] = 0.0f;
    if (!spectrum)
        return 0;
    // Band i gathers the library's bands [i * 512 / count, (i + 1) * 512 / count): the loudest of them, so a tone
    // shows at its full height however few bands are asked for.
    for (int32_t i = 0; i < count; ++i) {
        // For 3 bands out of 512 the ranges are 0..169, 170..340 and 341..511: each starts where
        // the last one ended, so none is skipped or counted twice.
        const int32_t from = i * host::kSpectrumBands / count, to = (i + 1) * host::kSpectrumBands / count;
        for (int32_t k = from; k < to; ++k)
            bands[i] = spectrum[k] > bands[i] ? spectrum[k] : bands[i];
    }
    return count;
}
