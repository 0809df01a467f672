// The sound library over SDL2_mixer: samples are mixer chunks, streams and modules share the mixer's one music
// voice. Loop changes while something plays restart it where it is, since the mixer fixes the loop count at start.
#include "host/SoundLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <new>

#include "host/Host.h"
#include "host/HostFiles.h"

namespace host {

// Owns its chunk; FSOUND_Sample_Free releases both. The mode's loop bit is read when a play
// starts, so changing it leaves a sound already playing as it is.
struct SoundSample {
    Mix_Chunk* chunk;
    uint32_t   mode;
};

// The music may read from bytes for as long as it exists, so bytes must not change after loading
// and must outlive the music. The loop field is kept as 0 or 1 and the volume within 0 to 255.
struct SoundModule {
    Mix_Music*           music;
    std::vector<uint8_t> bytes;     // a module read from memory plays from its own copy
    int                  loop;
    int                  volume;
};

// loopCount matters only as zero or nonzero: zero turns looping off even when the mode asks for
// it.
struct SoundStream {
    Mix_Music* music;
    uint32_t   mode;
    int        loopCount;
};

namespace {

const float kVersion = 3.75f;
const int kDefaultChunk = 1024;
const int kMaxSamples = 1024;       // slots the library offers; the mixer itself sets no limit

bool s_open = false;
// Sample channels are numbered 0 to s_channels - 1, and s_channels itself is the number of the
// music voice. With 32 channels, 31 is the last sample channel and 32 is the music.
int s_channels = 0;
// Read by FSOUND_Init when it picks the chunk size; zero keeps kDefaultChunk.
int s_bufferMs = 0;
int s_sfxMaster = 255;
std::vector<SoundSample*> s_channelSample;  // the sample last started on each channel
// Compared by address and never dereferenced, so one pointer serves both types. It stays set after
// the music ends by itself, which is why OwnsPlayingMusic also asks the mixer.
const void* s_musicOwner = nullptr;         // the module or stream holding the music voice
// Bytes held by sample chunks and by modules copied from memory. Streams and modules loaded from a
// path add nothing.
uint32_t s_memory = 0, s_memoryHighest = 0;

bool s_recording = false;
std::vector<std::string> s_calls;

// A pending failure for one call name; times is how many more calls it will hit, and at zero the
// entry is passed over.
struct Injection {
    std::string  call;
    int          times;
    SoundFailure how;
};
std::vector<Injection> s_injections;

// Records the call and answers whether it goes ahead; an injected fault is raised here, inside the library.
bool Enter(const char* call, const char* format = nullptr, ...) __attribute__((format(printf, 2, 3)));
// The call is recorded before the injections are looked at, so a call that is made to fail still
// appears in the list. Arguments beyond 255 characters are cut off by vsnprintf.
bool Enter(const char* call, const char* format, ...) {
    if (s_recording) {
        std::string line = call;
        if (format) {
            char args[256];
            va_list list;
            va_start(list, format);
            vsnprintf(args, sizeof args, format, list);
            va_end(list);
            line += ' ';
            line += args;
        }
        s_calls.push_back(line);
    }
    for (Injection& injection : s_injections) {
        if (injection.times <= 0 || injection.call != call)
            continue;
        // Counted down before the signal is raised, so the count is right even if a handler jumps
        // out of here. If a handler returns instead, the call is refused like an ordinary failure.
        injection.times--;
        if (injection.how == SoundFailure::Fault)
            raise(SIGSEGV);
        return false;
    }
    return true;
}

// Takes a negative count for a release. The sum is made in 64 bits so that the sign survives: 1000
// with -400 gives 600, while the highest mark stays at 1000.
void AddMemory(int64_t bytes) {
    s_memory = (uint32_t)((int64_t)s_memory + bytes);
    if (s_memory > s_memoryHighest)
        s_memoryHighest = s_memory;
}

// Guards the indexing of s_channelSample, which has s_channels entries while the library is open.
bool IsSampleChannel(int channel) { return s_open && channel >= 0 && channel < s_channels; }
bool IsMusicChannel(int channel) { return s_open && channel == s_channels; }
// Clamps to 0..255 and scales to the mixer's 0..128, rounding down: 255 gives 128, 127 gives 63
// and 1 gives 0.
int MixerVolume(int volume) { return (volume < 0 ? 0 : volume > 255 ? 255 : volume) * MIX_MAX_VOLUME / 255; }

// Plays the music from the start, or, when it already plays, again from where it is with the new loop count.
bool StartMusic(Mix_Music* music, bool loop, bool keepPosition) {
    // The position has to be read before Mix_PlayMusic, which starts the music over. The mixer
    // answers -1 where it cannot tell the position, and the music then simply plays from the
    // start.
    double position = keepPosition ? Mix_GetMusicPosition(music) : -1.0;
    // For the mixer's music, -1 repeats without end and 1 plays it through once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0)
        return false;
    if (position > 0.0)
        Mix_SetMusicPosition(position);
    return true;
}

// Paused music still counts as playing for the mixer, so a paused owner gets true here.
bool OwnsPlayingMusic(const void* owner) { return s_open && owner && s_musicOwner == owner && Mix_PlayingMusic(); }

// Does nothing for a module or stream that does not hold the voice, so stopping or freeing one
// leaves another's music playing.
void ReleaseMusicVoice(const void* owner) {
    if (s_musicOwner != owner)
        return;
    if (s_open)
        Mix_HaltMusic();
    s_musicOwner = nullptr;
}

bool StreamLoops(const SoundStream* stream) {
    return (stream->mode & FSOUND_LOOP_NORMAL) && stream->loopCount != 0;
}

// Compares the looping in effect before and after, and restarts only when it flips. Going from
// count -1 to 3 in loop mode changes nothing audible; going from -1 to 0 restarts the stream at
// its position to play out once.
void SetStreamLooping(SoundStream* stream, uint32_t mode, int loopCount) {
    const bool was = StreamLoops(stream);
    stream->mode = mode;
    stream->loopCount = loopCount;
    if (was != StreamLoops(stream) && OwnsPlayingMusic(stream))
        StartMusic(stream->music, StreamLoops(stream), true);
}

} // namespace

// The answer of Enter is ignored, so an injected refusal does not change the version returned.
float FSOUND_GetVersion() {
    Enter("FSOUND_GetVersion");
    return kVersion;
}

// Output and mixer choices are recorded and acknowledged but not stored; SDL picks the driver.
int FSOUND_SetOutput(int output) { return Enter("FSOUND_SetOutput", "%d", output) ? 1 : 0; }
int FSOUND_SetMixer(int mixer) { return Enter("FSOUND_SetMixer", "%d", mixer) ? 1 : 0; }

// Takes effect at the next FSOUND_Init, since the chunk size is fixed when the device is opened.
// Zero brings back the default chunk.
int FSOUND_SetBufferSize(int ms) {
    if (!Enter("FSOUND_SetBufferSize", "%d", ms) || ms < 0)
        return 0;
    s_bufferMs = ms;
    return 1;
}

namespace {

void IgnoreAlsaComplaint(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes a block of complaints to stderr for every device it cannot open, and the start-up tries several
// rates: on a machine without a sound card that is a screenful for one fact the game states itself. SDL loads the
// same library by name, so the handler set here is the one it uses; the library stays loaded for that reason.
void QuietAlsa() {
    static bool done = false;
    if (done)
        return;
    // Set before the attempt, so a machine without the library is not searched again on later
    // starts.
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (SetHandler set = (SetHandler)dlsym(alsa, "snd_lib_error_set_handler"))
        set(&IgnoreAlsaComplaint);
}

} // namespace

// Each failure path undoes the steps before it, and s_open is set last, so a failed start leaves
// the library closed.
int FSOUND_Init(int rate, int channels, uint32_t flags) {
    if (!Enter("FSOUND_Init", "%d %d %u", rate, channels, flags) || rate < 0 || channels <= 0)
        return 0;
    // A second start closes the first one completely. The close goes through Enter as well, so it
    // is recorded right after this call.
    if (s_open)
        FSOUND_Close();
    // The hints must be in place before SDL_InitSubSystem, which acts on them. A driver named in
    // SDL_AUDIODRIVER is left to stand, so a headless run can still use another one.
    if (IsHeadless()) {
        if (!SDL_getenv("SDL_AUDIODRIVER"))
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // Nothing reads SDL's events here, so its SIGINT/SIGTERM handlers would leave the program unstoppable.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    if (rate == 0)
        rate = MIX_DEFAULT_FREQUENCY;
    int chunk = kDefaultChunk;
    // Rounds the wanted length up to a power of two between 256 and 16384 frames. At 44100 Hz and
    // 50 ms, 2205 frames are wanted, so the chunk doubles from 256 to 4096. The product is made in
    // 64 bits because rate times milliseconds can overflow an int.
    if (s_bufferMs > 0) {
        const int wanted = (int)((int64_t)rate * s_bufferMs / 1000);
        chunk = 256;
        while (chunk < wanted && chunk < 16384)
            chunk *= 2;
    }
    Mix_Init(MIX_INIT_MOD | MIX_INIT_OGG | MIX_INIT_MP3);
    // The 2 is the number of output speakers, stereo; the channels argument is the number of
    // sounds mixed at once and is used below.
    if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, chunk) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    // The count the mixer reports back is the one kept, and the table of samples is sized to match
    // it.
    s_channels = Mix_AllocateChannels(channels);
    s_channelSample.assign((size_t)s_channels, nullptr);
    // Applies a master volume that was set while the library was closed.
    Mix_MasterVolume(MixerVolume(s_sfxMaster));
    s_open = true;
    return 1;
}

// Closes even when a refusal is injected. Samples, modules and streams are not freed here; they
// remain with whoever loaded them.
void FSOUND_Close() {
    Enter("FSOUND_Close");
    if (!s_open)
        return;
    // Has to come before Mix_CloseAudio: the tap is unhooked from the mixer only while the mixer
    // can still report an open device.
    StopSpectrumTap();
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_open = false;
    s_channels = 0;
    s_channelSample.clear();
    s_musicOwner = nullptr;
}

// Either pointer may be null when that figure is not wanted.
int FSOUND_GetMemoryStats(uint32_t* current, uint32_t* highest) {
    if (!Enter("FSOUND_GetMemoryStats"))
        return 0;
    if (current)
        *current = s_memory;
    if (highest)
        *highest = s_memoryHighest;
    return 1;
}

// The volume is remembered while the library is closed and handed to the mixer by FSOUND_Init.
int FSOUND_SetSFXMasterVolume(int volume) {
    if (!Enter("FSOUND_SetSFXMasterVolume", "%d", volume))
        return 0;
    s_sfxMaster = volume < 0 ? 0 : volume > 255 ? 255 : volume;
    if (s_open)
        Mix_MasterVolume(MixerVolume(s_sfxMaster));
    return 1;
}

int FSOUND_GetDriver() { return Enter("FSOUND_GetDriver") ? 0 : -1; }

// Answers an empty string rather than null on failure, so the result can be used as text without a
// check. Driver 0 is the one that exists here.
const char* FSOUND_GetDriverName(int driver) {
    if (!Enter("FSOUND_GetDriverName", "%d", driver) || !s_open || driver != 0)
        return "";
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

// Asks the mixer instead of remembering the requested rate, because the device may have been
// opened at a different one.
int FSOUND_GetOutputRate() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Enter("FSOUND_GetOutputRate") || !s_open || !Mix_QuerySpec(&rate, &format, &channels))
        return 0;
    return rate;
}

int FSOUND_GetMaxSamples() { return Enter("FSOUND_GetMaxSamples") ? kMaxSamples : 0; }
int FSOUND_GetMaxChannels() { return Enter("FSOUND_GetMaxChannels") && s_open ? s_channels : 0; }

// ---- samples and channels
SoundSample* FSOUND_Sample_Load(int index, const uint8_t* data, uint32_t mode, int offset, int length) {
    if (!Enter("FSOUND_Sample_Load", "%d 0x%X %d %d", index, mode, offset, length))
        return nullptr;
    // The length is measured from data, not from the offset: offset 100 with length 1000 reads 900
    // bytes. That is why a length equal to the offset is refused as empty.
    if (!s_open || !data || !(mode & FSOUND_LOADMEMORY) || offset < 0 || length <= offset)
        return nullptr;
    // The chunk holds its own copy of the samples, so the reader is closed here; the mixer's own freeing of it
    // misses some failure paths (a broken WAV leaks it).
    SDL_RWops* rw = SDL_RWFromConstMem(data + offset, length - offset);
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw)
        SDL_RWclose(rw);
    if (!chunk)
        return nullptr;
    SoundSample* sample = new (std::nothrow) SoundSample{chunk, mode};
    if (!sample) {
        Mix_FreeChunk(chunk);
        return nullptr;
    }
    // alen is the size after conversion to the output format, which can differ from the size of
    // the data passed in. FSOUND_Sample_Free subtracts the same field.
    AddMemory(chunk->alen);
    return sample;
}

void FSOUND_Sample_Free(SoundSample* sample) {
    Enter("FSOUND_Sample_Free");
    if (!sample)
        return;
    // Channels last started with this sample are halted and their entries cleared before the chunk
    // goes, or FSOUND_GetCurrentSample and FSOUND_SetLoopMode would find a dangling pointer. The
    // reference into the vector yields the channel number by its distance from the first element.
    for (SoundSample*& playing : s_channelSample) {
        if (playing == sample) {
            Mix_HaltChannel((int)(&playing - s_channelSample.data()));
            playing = nullptr;
        }
    }
    AddMemory(-(int64_t)sample->chunk->alen);
    Mix_FreeChunk(sample->chunk);
    delete sample;
}

int FSOUND_Sample_SetMode(SoundSample* sample, uint32_t mode) {
    if (!Enter("FSOUND_Sample_SetMode", "0x%X", mode) || !sample)
        return 0;
    // Drops the old loop bits and adds the new mode's bits; the sample's other bits are kept.
    sample->mode = (sample->mode & ~(FSOUND_LOOP_OFF | FSOUND_LOOP_NORMAL)) | mode;
    return 1;
}

int FSOUND_PlaySound(int channel, SoundSample* sample) {
    if (!Enter("FSOUND_PlaySound", "%d", channel) || !s_open || !sample)
        return -1;
    // FSOUND_FREE leaves the choice of channel to the mixer. The music voice's number is refused,
    // as it is not a sample channel.
    if (channel != FSOUND_FREE && !IsSampleChannel(channel))
        return -1;
    // For a chunk, the mixer's count means extra repeats, so 0 plays once, unlike the 1 used for
    // music in StartMusic.
    const int loops = (sample->mode & FSOUND_LOOP_NORMAL) ? -1 : 0;
    const int got = Mix_PlayChannel(channel, sample->chunk, loops);
    if (got < 0 || got >= s_channels)
        return -1;
    s_channelSample[(size_t)got] = sample;
    return got;
}

// Acts on what the channel is playing now. The sample's own mode is untouched and decides again at
// the next FSOUND_PlaySound.
int FSOUND_SetLoopMode(int channel, uint32_t mode) {
    if (!Enter("FSOUND_SetLoopMode", "%d 0x%X", channel, mode) || !IsSampleChannel(channel))
        return 0;
    SoundSample* sample = s_channelSample[(size_t)channel];
    if (!sample || !Mix_Playing(channel))
        return 0;
    return Mix_PlayChannel(channel, sample->chunk, (mode & FSOUND_LOOP_NORMAL) ? -1 : 0) == channel ? 1 : 0;
}

// Still names the sample after its sound has ended; null means nothing was started on the channel
// or the sample has been freed.
SoundSample* FSOUND_GetCurrentSample(int channel) {
    if (!Enter("FSOUND_GetCurrentSample", "%d", channel) || !IsSampleChannel(channel))
        return nullptr;
    return s_channelSample[(size_t)channel];
}

int FSOUND_IsPlaying(int channel) {
    if (!Enter("FSOUND_IsPlaying", "%d", channel))
        return 0;
    if (IsMusicChannel(channel))
        return Mix_PlayingMusic() ? 1 : 0;
    return IsSampleChannel(channel) && Mix_Playing(channel) ? 1 : 0;
}

// On the music voice this changes the mixer's volume but not a module's stored one, which
// FMUSIC_PlaySong applies again.
int FSOUND_SetVolume(int channel, int volume) {
    if (!Enter("FSOUND_SetVolume", "%d %d", channel, volume))
        return 0;
    if (IsMusicChannel(channel)) {
        Mix_VolumeMusic(MixerVolume(volume));
        return 1;
    }
    if (!IsSampleChannel(channel))
        return 0;
    Mix_Volume(channel, MixerVolume(volume));
    return 1;
}

int FSOUND_SetPan(int channel, int pan) {
    if (!Enter("FSOUND_SetPan", "%d %d", channel, pan) || !IsSampleChannel(channel))
        return 0;
    // Pan 0 gives left 255 and right 0, pan 64 gives 255 and 128, and pan 128 gives 254 and 255.
    // Without the cap at 255 the doubled values would wrap in Uint8.
    pan = pan < 0 ? 0 : pan > 255 ? 255 : pan;
    // Full volume on both sides in the middle, fading one side out towards the other end.
    const int left = (255 - pan) * 2 > 255 ? 255 : (255 - pan) * 2;
    const int right = pan * 2 > 255 ? 255 : pan * 2;
    return Mix_SetPanning(channel, (Uint8)left, (Uint8)right) ? 1 : 0;
}

int FSOUND_StopSound(int channel) {
    if (!Enter("FSOUND_StopSound", "%d", channel))
        return 0;
    // Stops the music whoever owns it. The owner stays noted, but OwnsPlayingMusic turns false
    // because the mixer has stopped.
    if (IsMusicChannel(channel)) {
        Mix_HaltMusic();
        return 1;
    }
    if (!IsSampleChannel(channel))
        return 0;
    Mix_HaltChannel(channel);
    return 1;
}

int FSOUND_SetPaused(int channel, int paused) {
    if (!Enter("FSOUND_SetPaused", "%d %d", channel, paused))
        return 0;
    if (IsMusicChannel(channel)) {
        if (paused)
            Mix_PauseMusic();
        else
            Mix_ResumeMusic();
        return 1;
    }
    if (!IsSampleChannel(channel))
        return 0;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
    return 1;
}

// ---- tracker modules
SoundModule* FMUSIC_LoadSongEx(const void* nameOrData, int offset, int length, uint32_t mode, const int*,
                               int sampleCount) {
    if (!Enter("FMUSIC_LoadSongEx", "%d %d 0x%X %d", offset, length, mode, sampleCount))
        return nullptr;
    if (!s_open || !nameOrData || offset < 0)
        return nullptr;
    // The parentheses zero the plain fields, so music is null until a load succeeds.
    SoundModule* module = new (std::nothrow) SoundModule();
    if (!module)
        return nullptr;
    module->loop = (mode & FSOUND_LOOP_NORMAL) ? 1 : 0;
    module->volume = 255;
    // In this mode nameOrData is the module's bytes, with length again measured from the start of
    // the data; otherwise it is a path, and offset and length play no part in loading.
    if (mode & FSOUND_LOADMEMORY) {
        if (length <= offset) {
            delete module;
            return nullptr;
        }
        const uint8_t* bytes = static_cast<const uint8_t*>(nameOrData) + offset;
        module->bytes.assign(bytes, bytes + (length - offset));
        // The reader points into module->bytes without copying. The final 1 passed to the loader
        // makes the mixer close the reader, so it is not closed here.
        SDL_RWops* rw = SDL_RWFromConstMem(module->bytes.data(), (int)module->bytes.size());
        module->music = rw ? Mix_LoadMUSType_RW(rw, MUS_MOD, 1) : nullptr;
    } else {
        char path[kMaxPath];
        module->music = MapPath(static_cast<const char*>(nameOrData), path, sizeof path) ? Mix_LoadMUS(path)
                                                                                         : nullptr;
    }
    if (!module->music) {
        delete module;
        return nullptr;
    }
    AddMemory((int64_t)module->bytes.size());
    return module;
}

int FMUSIC_FreeSong(SoundModule* module) {
    if (!Enter("FMUSIC_FreeSong") || !module)
        return 0;
    // The voice is released first, and the music is freed before the module, since the music may
    // still read from the module's bytes.
    ReleaseMusicVoice(module);
    AddMemory(-(int64_t)module->bytes.size());
    Mix_FreeMusic(module->music);
    delete module;
    return 1;
}

int FMUSIC_PlaySong(SoundModule* module) {
    if (!Enter("FMUSIC_PlaySong") || !s_open || !module)
        return 0;
    if (!StartMusic(module->music, module->loop != 0, false))
        return 0;
    // Ownership moves only after the start succeeded. The volume follows because the mixer has one
    // music volume, which another owner may have changed.
    s_musicOwner = module;
    Mix_VolumeMusic(MixerVolume(module->volume));
    return 1;
}

int FMUSIC_StopSong(SoundModule* module) {
    if (!Enter("FMUSIC_StopSong") || !module)
        return 0;
    ReleaseMusicVoice(module);
    return 1;
}

int FMUSIC_SetLooping(SoundModule* module, int loop) {
    if (!Enter("FMUSIC_SetLooping", "%d", loop) || !module)
        return 0;
    const int was = module->loop;
    // Reduced to 0 or 1 so that a change from 1 to 2 does not count as a change and restart the
    // music.
    module->loop = loop ? 1 : 0;
    if (was != module->loop && OwnsPlayingMusic(module))
        StartMusic(module->music, module->loop != 0, true);
    return 1;
}

int FMUSIC_SetMasterVolume(SoundModule* module, int volume) {
    if (!Enter("FMUSIC_SetMasterVolume", "%d", volume) || !module)
        return 0;
    module->volume = volume < 0 ? 0 : volume > 255 ? 255 : volume;
    // Without the owner check, setting the volume of an idle module would change the music of
    // another; the stored value waits for FMUSIC_PlaySong.
    if (s_open && s_musicOwner == module)
        Mix_VolumeMusic(MixerVolume(module->volume));
    return 1;
}

int FMUSIC_SetPaused(SoundModule* module, int paused) {
    if (!Enter("FMUSIC_SetPaused", "%d", paused) || !module)
        return 0;
    // Returns success for a module that does not hold the voice, but leaves the music alone.
    if (s_open && s_musicOwner == module) {
        if (paused)
            Mix_PauseMusic();
        else
            Mix_ResumeMusic();
    }
    return 1;
}

// A paused module is not finished, while a null one or one that was never started is. An injected
// refusal answers 0, which reads as still playing.
int FMUSIC_IsFinished(SoundModule* module) {
    if (!Enter("FMUSIC_IsFinished"))
        return 0;
    return OwnsPlayingMusic(module) ? 0 : 1;
}

// ---- streams
SoundStream* FSOUND_Stream_Open(const char* path, uint32_t mode, int offset, int length) {
    // A null path is replaced for the record, as it must not reach %s. Offset and length are
    // recorded and not otherwise used.
    if (!Enter("FSOUND_Stream_Open", "%s 0x%X %d %d", path ? path : "(null)", mode, offset, length))
        return nullptr;
    char native[kMaxPath];
    if (!s_open || !path || !MapPath(path, native, sizeof native))
        return nullptr;
    Mix_Music* music = Mix_LoadMUS(native);
    if (!music)
        return nullptr;
    // The count starts nonzero, so until FSOUND_Stream_SetLoopCount is called the mode alone
    // decides whether the stream loops.
    SoundStream* stream = new (std::nothrow) SoundStream{music, mode, -1};
    if (!stream)
        Mix_FreeMusic(music);
    return stream;
}

int FSOUND_Stream_Close(SoundStream* stream) {
    if (!Enter("FSOUND_Stream_Close") || !stream)
        return 0;
    // Clears s_musicOwner before the stream is deleted, so a later allocation at the same address
    // cannot pass for the owner.
    ReleaseMusicVoice(stream);
    Mix_FreeMusic(stream->music);
    delete stream;
    return 1;
}

int FSOUND_Stream_Play(int channel, SoundStream* stream) {
    if (!Enter("FSOUND_Stream_Play", "%d", channel) || !s_open || !stream)
        return -1;
    if (!StartMusic(stream->music, StreamLoops(stream), false))
        return -1;
    s_musicOwner = stream;
    // The channel argument does not choose where the stream plays; the caller gets the music
    // voice's number, to use with calls such as FSOUND_SetVolume or FSOUND_SetPaused.
    return s_channels;
}

int FSOUND_Stream_Stop(SoundStream* stream) {
    if (!Enter("FSOUND_Stream_Stop") || !stream)
        return 0;
    ReleaseMusicVoice(stream);
    return 1;
}

int FSOUND_Stream_SetLoopCount(SoundStream* stream, int count) {
    if (!Enter("FSOUND_Stream_SetLoopCount", "%d", count) || !stream)
        return 0;
    SetStreamLooping(stream, stream->mode, count);
    return 1;
}

int FSOUND_Stream_SetMode(SoundStream* stream, uint32_t mode) {
    if (!Enter("FSOUND_Stream_SetMode", "0x%X", mode) || !stream)
        return 0;
    SetStreamLooping(stream, mode, stream->loopCount);
    return 1;
}

// ---- tests
void RecordSoundCalls(bool on) {
    s_recording = on;
    s_calls.clear();
}

// Refers to the live list, which grows with further calls; copy it to keep a snapshot.
const std::vector<std::string>& RecordedSoundCalls() { return s_calls; }

// A second injection for the same call replaces the first instead of adding to it. With times 2
// the next two calls fail and the third goes ahead; times 0 disarms the entry.
void InjectSoundFailure(const char* call, int times, SoundFailure how) {
    for (Injection& injection : s_injections) {
        if (injection.call == call) {
            injection.times = times;
            injection.how = how;
            return;
        }
    }
    s_injections.push_back(Injection{call, times, how});
}

void ClearSoundFailures() { s_injections.clear(); }

} // namespace host
