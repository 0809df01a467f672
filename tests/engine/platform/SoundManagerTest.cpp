// The sound manager over the SDL2_mixer library on its dummy driver: caches and failed names, volumes and pan,
// pausing, the music that stays current, start-up from the registry and the rate list, and faults inside the
// library that must not end the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../../host/HeadlessTestHost.h"
#include "engine/platform/DataFiles.h"
#include "engine/platform/PakWriter.h"
#include "engine/platform/SoundGuard.h"
#include "engine/platform/SoundLoader.h"
#include "engine/platform/SoundManager.h"
#include "engine/platform/SoundRecord.h"
#include "host/Clock.h"
#include "host/SoundLibrary.h"

#include <SDL.h>

namespace {

// Drives the sound manager through the real mixing library on a driver without a device, and
// judges it mainly by the library calls the host layer records as text. The fixture writes a pak
// with good, broken and oddly named sounds, then switches recording on; the helpers below count
// those calls or find the latest by prefix. Failures and faults are injected by call name. The
// virtual clock lets retry pauses pass at once, whereas the spectrum test has to wait in real
// time.
const char kModule[] = KABOLTER_BIN_DIR "/music/Four Ages.it";

// A one-second 8-bit mono tone, long enough to still play while a test looks at it.
std::vector<uint8_t> ToneWav() {
    // 8000 one-byte samples at 8000 per second make the one second.
    const uint32_t rate = 8000, n = 8000;
    std::vector<uint8_t> w;
    // Writes the low byte first whatever the machine's own byte order, as the format requires.
    auto u32 = [&w](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back((uint8_t)(v >> (8 * i))); };
    auto u16 = [&w](uint32_t v) { w.push_back((uint8_t)v); w.push_back((uint8_t)(v >> 8)); };
    auto tag = [&w](const char* t) { w.insert(w.end(), t, t + 4); };
    // The size excludes the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data header make 36, plus the samples.
    tag("RIFF"); u32(36 + n); tag("WAVE");
    // Plain PCM with one channel. One byte per sample makes the bytes per second equal to the
    // rate, which is why the rate appears twice.
    tag("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate); u16(1); u16(8);
    tag("data"); u32(n);
    // Eight samples at 88 and eight at 168, around the unsigned midpoint of 128, make a period of
    // 16 samples: 8000 / 16 = 500 Hz. The spectrum test relies on that frequency.
    for (uint32_t i = 0; i < n; ++i)
        w.push_back((uint8_t)(128 + ((i / 8) % 2 ? 40 : -40)));
    return w;
}

// A file that cannot be opened gives an empty vector, which SetUp turns into a test failure.
std::vector<uint8_t> ReadFile(const char* path) {
    std::vector<uint8_t> bytes;
    FILE* f = fopen(path, "rb");
    if (!f)
        return bytes;
    uint8_t buf[65536];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + got);
    fclose(f);
    return bytes;
}

// Matches by prefix, so "FSOUND_Init" counts every start attempt and "FSOUND_Init 22050 36 0" only
// those with these arguments.
int CountCalls(const std::string& prefix) {
    const std::vector<std::string>& calls = host::RecordedSoundCalls();
    return (int)std::count_if(calls.begin(), calls.end(),
                              [&](const std::string& c) { return c.compare(0, prefix.size(), prefix) == 0; });
}

// Searches from the newest call backwards; an empty text means no such call was recorded.
std::string LastCall(const std::string& prefix) {
    const std::vector<std::string>& calls = host::RecordedSoundCalls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->compare(0, prefix.size(), prefix) == 0)
            return *it;
    return "";
}

class SoundManagerTest : public HeadlessTestHost {
protected:
    void SetUp() override {
        HeadlessTestHost::SetUp();
        // The final 0 keeps a driver that the environment already names.
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // no audio device is needed, or wanted, to test
        host::UseVirtualClock(true);    // the retry pauses pass at once
        // The former setting is kept so that TearDown can restore it for other tests.
        m_pakWasOn = SetPakSourceEnabled(true);
        PakWriter pak;
        const std::vector<uint8_t> wav = ToneWav();
        const std::vector<uint8_t> module = ReadFile(kModule);
        ASSERT_FALSE(module.empty()) << kModule;
        pak.Add("sound\\tone.wav", wav.data(), (uint32_t)wav.size());
        pak.Add("sound\\TONE2.WAV", wav.data(), (uint32_t)wav.size());
        pak.Add("music\\song.it", module.data(), (uint32_t)module.size());
        // The entry exists but holds ten bytes of text, so opening it works and decoding it fails,
        // unlike a missing name.
        pak.Add("sound\\broken.wav", "not a wave", 10);
        // The contents are a valid tone; only the short name without an ending can make loading
        // fail.
        pak.Add("ab", wav.data(), (uint32_t)wav.size());
        m_pak = Path("data.pak");
        ASSERT_EQ(pak.Write(m_pak.c_str()), PakWriter::Ok);
        host::RecordSoundCalls(true);
    }

    void TearDown() override {
        // The manager lets go of the library before the recording, the clock and the base fixture
        // are taken down.
        manager.Shutdown();
        host::ClearSoundFailures();
        host::RecordSoundCalls(false);
        host::UseVirtualClock(false);
        SetPakSourceEnabled(m_pakWasOn);
        HeadlessTestHost::TearDown();
    }

    // A failed assertion here leaves Start but not the calling test, which goes on to its next
    // line.
    void Start() { ASSERT_EQ(manager.Init(false, 22050, false), host::S_OK); }
    const char* Pak() const { return m_pak.c_str(); }

    SoundManager manager;
    std::string m_pak;
    bool m_pakWasOn = false;
};

TEST_F(SoundManagerTest, EffectsAreLoadedOnceAndFailedNamesAreNotTriedAgain) {
    Start();
    // 0 means the effect was loaded and played, 1 that it was already in the cache.
    EXPECT_EQ(manager.PlayEffect("sound\\tone.wav", Pak(), false, 0, 100), 0);
    void* first = manager.Effects().Find("sound\\tone.wav");
    EXPECT_EQ(manager.PlayEffect("sound\\tone.wav", Pak(), false, 0, 100), 1);
    EXPECT_EQ(manager.Effects().Find("sound\\tone.wav"), first);
    EXPECT_TRUE(manager.IsEffectPlaying("sound\\tone.wav"));
    EXPECT_EQ(manager.StopEffect("sound\\tone.wav"), 0);
    EXPECT_FALSE(manager.IsEffectPlaying("sound\\tone.wav"));

    for (const char* bad : {"sound\\missing.wav", "sound\\broken.wav"}) {
        EXPECT_TRUE(host::Failed(manager.PlayEffect(bad, Pak(), false, 0, 100))) << bad;
        // Counted after the first failure, so an unchanged number proves the second attempt never
        // reached the library.
        const int loads = CountCalls("FSOUND_Sample_Load");
        EXPECT_EQ(manager.PlayEffect(bad, Pak(), false, 0, 100), host::E_FAIL) << bad;
        EXPECT_EQ(CountCalls("FSOUND_Sample_Load"), loads) << bad;
    }
    EXPECT_EQ(manager.PlayEffect("", Pak(), false, 0, 100), host::E_INVALIDARG);
    EXPECT_EQ(manager.StopEffect(""), host::E_INVALIDARG);
    EXPECT_FALSE(manager.IsEffectPlaying("sound\\never.wav"));
    // Only the tone is held; failed names do not count as entries.
    EXPECT_EQ(manager.Effects().Count(), 1);
}

TEST_F(SoundManagerTest, LoopAskedForEveryFrameRunsOnOneChannelThatStops) {
    Start();
    for (int frame = 0; frame < 5; ++frame)
        manager.PlayEffect("sound\\tone.wav", Pak(), true, 0, 100);
    // The four later requests find the loop already running and start nothing.
    EXPECT_EQ(CountCalls("FSOUND_PlaySound"), 1);
    manager.PlayEffect("sound\\tone.wav", Pak(), false, 0, 100);   // a single shot ends the loop
    EXPECT_EQ(CountCalls("FSOUND_PlaySound"), 2);
    manager.StopEffect("sound\\tone.wav");
    manager.PlayEffect("sound\\tone.wav", Pak(), true, 0, 100);
    EXPECT_EQ(CountCalls("FSOUND_PlaySound"), 3);
    manager.StopEffect("sound\\tone.wav");
    manager.PlayEffect("sound\\tone.wav", Pak(), true, 0, 100);  // a stopped loop starts again
    EXPECT_EQ(CountCalls("FSOUND_PlaySound"), 4);
    manager.StopAllEffects();
    int playing = 0;
    // 36 is the number of channels the manager asks for when the registry gives none.
    for (int channel = 0; channel < 36; ++channel)
        playing += host::FSOUND_IsPlaying(channel);
    EXPECT_EQ(playing, 0);
    EXPECT_FALSE(manager.IsEffectPlaying("sound\\tone.wav"));
}

TEST_F(SoundManagerTest, LoaderPicksSampleOrModuleByTheNameEnding) {
    Start();
    void* object = nullptr;
    // The name is too short to have an ending, so it fails before the good contents matter.
    EXPECT_EQ(g_soundLoader.Load("ab", &object, Pak()), host::E_FAIL);
    EXPECT_EQ(object, nullptr);
    // The ending is matched without regard to case.
    ASSERT_EQ(g_soundLoader.Load("sound\\TONE2.WAV", &object, Pak()), 0);
    EXPECT_NE(static_cast<SoundRecord*>(object)->m_sample, nullptr);
    // These objects were loaded without the cache, so the test has to hand them back itself.
    g_soundLoader.Unload("", object);
    ASSERT_EQ(g_soundLoader.Load("music\\song.it", &object, Pak()), 0);
    EXPECT_NE(static_cast<SoundRecord*>(object)->m_module, nullptr);
    g_soundLoader.Unload("", object);
}

TEST_F(SoundManagerTest, EffectVolumeHundredMeansTheSettingAndPanSpansTheChannel) {
    Start();
    manager.SetEffectsVolume(50);
    // 50 percent of 255 is 127.5, cut down to 127.
    EXPECT_EQ(LastCall("FSOUND_SetSFXMasterVolume"), "FSOUND_SetSFXMasterVolume 127");
    // Volume 100 takes the master value 127 instead of full loudness, whereas 99 gives 255 * 99 /
    // 100 = 252 and 1 gives 2. Pan -100, 0 and 100 map to 0, 127 and 255.
    struct Case { int32_t volume, pan; const char* volumeArg; const char* panArg; } cases[] = {
        {100, 0, " 127", " 127"}, {99, -100, " 252", " 0"}, {1, 100, " 2", " 255"}};
    for (const Case& c : cases) {
        manager.PlayEffect("sound\\tone.wav", Pak(), false, c.pan, c.volume);
        const std::string volume = LastCall("FSOUND_SetVolume"), pan = LastCall("FSOUND_SetPan");
        // The value is the last argument, so the text from the last space on is compared and the
        // channel number does not matter.
        EXPECT_EQ(volume.substr(volume.rfind(' ')), c.volumeArg) << c.volume;
        EXPECT_EQ(pan.substr(pan.rfind(' ')), c.panArg) << c.pan;
    }
    // Playing at other volumes must not change the setting itself.
    EXPECT_EQ(manager.EffectsVolume(), 50);
}

TEST_F(SoundManagerTest, MusicVolumeReachesTheStreamAndCachedMusic) {
    Start();
    ASSERT_EQ(manager.PlayMusic("music\\song.it", Pak(), true, false), 0);
    manager.SetMusicVolume(50);
    EXPECT_EQ(LastCall("FMUSIC_SetMasterVolume"), "FMUSIC_SetMasterVolume 127");
    // Without a pak the file is opened directly as the stream; the volume set earlier has to reach
    // it although it was loaded later.
    ASSERT_EQ(manager.PlayMusic(kModule, nullptr, true, false), 0);
    EXPECT_EQ(LastCall("FMUSIC_SetMasterVolume"), "FMUSIC_SetMasterVolume 127");
    EXPECT_EQ(manager.MusicVolume(), 50);
}

TEST_F(SoundManagerTest, PausingTwiceAndResumingOnceLeavesEverythingPlaying) {
    Start();
    manager.PlayEffect("sound\\tone.wav", Pak(), true, 0, 100);
    ASSERT_EQ(manager.PlayMusic(kModule, nullptr, true, false), 0);
    manager.PauseAll();
    // Pauses do not add up: a second one must not need a second resume, nor lose track of what was
    // playing.
    manager.PauseAll();
    EXPECT_TRUE(manager.IsPaused());
    EXPECT_EQ(LastCall("FMUSIC_SetPaused"), "FMUSIC_SetPaused 1");
    manager.ResumeAll();
    EXPECT_FALSE(manager.IsPaused());
    const std::string channel = LastCall("FSOUND_SetPaused");
    // The last argument is the pause flag, and 0 means the channel runs again.
    EXPECT_EQ(channel.substr(channel.rfind(' ')), " 0");
    EXPECT_EQ(LastCall("FMUSIC_SetPaused"), "FMUSIC_SetPaused 0");
    EXPECT_TRUE(manager.IsEffectPlaying("sound\\tone.wav"));
    EXPECT_TRUE(manager.StreamRecord() && manager.StreamRecord()->IsPlaying());
}

TEST_F(SoundManagerTest, CurrentMusicIsNotRestartedUnlessForced) {
    Start();
    ASSERT_EQ(manager.PlayMusic(kModule, nullptr, true, false), 0);
    EXPECT_EQ(manager.CurrentMusic(), kModule);
    // 1 says the piece is already current; the song count below shows it was not started again.
    EXPECT_EQ(manager.PlayMusic(kModule, nullptr, true, false), 1);
    EXPECT_EQ(CountCalls("FMUSIC_PlaySong"), 1);
    // The last argument forces a restart even of the current piece.
    EXPECT_EQ(manager.PlayMusic(kModule, nullptr, true, true), 0);
    EXPECT_EQ(CountCalls("FMUSIC_PlaySong"), 2);
}

TEST_F(SoundManagerTest, FailedOpenLeavesNoCurrentMusicSoTheNameCanBeTriedAgain) {
    Start();
    const std::string later = Path("later.it");
    ASSERT_EQ(manager.PlayMusic(kModule, nullptr, true, false), 0);
    // Unlike effects, a streamed name that failed is not remembered, which the later calls depend
    // on.
    EXPECT_EQ(manager.PlayMusic(later.c_str(), nullptr, true, false), host::E_FAIL);
    EXPECT_TRUE(manager.CurrentMusic().IsEmpty());
    EXPECT_EQ(manager.StreamRecord(), nullptr);
    // The old music stopped with the failed open, so asking for it again plays it again.
    EXPECT_EQ(manager.PlayMusic(kModule, nullptr, true, false), 0);
    // A file that was missing plays once it is there.
    const std::vector<uint8_t> module = ReadFile(kModule);
    FILE* f = fopen(later.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(module.data(), 1, module.size(), f);
    fclose(f);
    EXPECT_EQ(manager.PlayMusic(later.c_str(), nullptr, true, false), 0);
    EXPECT_EQ(manager.CurrentMusic(), later.c_str());
    // A null name is refused, yet it still leaves no music current.
    EXPECT_EQ(manager.PlayMusic(nullptr, Pak(), true, false), host::E_INVALIDARG);
    EXPECT_TRUE(manager.CurrentMusic().IsEmpty());
}

TEST_F(SoundManagerTest, RegistrySettingsAreUsedAsGivenElseTheRateList) {
    // The key has to be written before Start, because Init reads it.
    host::HKEY key = nullptr;
    ASSERT_EQ(host::RegCreateKeyEx(host::HKEY_CURRENT_USER, "Software\\Brindlemox Graphics\\fmod", 0, nullptr, 0,
                                   host::KEY_ALL_ACCESS, nullptr, &key, nullptr), host::ERROR_SUCCESS);
    // A frequency of 0 is passed on as it stands and not replaced by a default.
    const uint32_t zero = 0, channels = 12;
    host::RegSetValueEx(key, "frequency", 0, host::REG_DWORD, (const uint8_t*)&zero, 4);
    host::RegSetValueEx(key, "channels", 0, host::REG_DWORD, (const uint8_t*)&channels, 4);
    host::RegCloseKey(key);
    Start();
    EXPECT_EQ(LastCall("FSOUND_Init"), "FSOUND_Init 0 12 0");
    EXPECT_EQ(CountCalls("FSOUND_Init"), 1);
    EXPECT_EQ(CountCalls("FSOUND_SetOutput 1"), 1);     // hardware 0
    manager.Shutdown();

    // The same settings failing fall through to the rate list.
    host::RecordSoundCalls(true);
    // Only one failure is injected: the registry settings use it up, and the first try from the
    // rate list succeeds.
    host::InjectSoundFailure("FSOUND_Init", 1, host::SoundFailure::Fail);
    Start();
    EXPECT_EQ(CountCalls("FSOUND_Init 0 12 0"), 1);
    EXPECT_EQ(LastCall("FSOUND_Init"), "FSOUND_Init 22050 36 0");
}

TEST_F(SoundManagerTest, RateThatFailsTwiceIsTriedAThirdTimeBeforeTheNext) {
    // Two failures and a success make three calls. As all three carry 11025, no other rate was
    // tried in between.
    host::InjectSoundFailure("FSOUND_Init", 2, host::SoundFailure::Fail);
    ASSERT_EQ(manager.Init(false, 11025, false), 0);
    EXPECT_EQ(CountCalls("FSOUND_Init 11025 36 0"), 3);
    EXPECT_EQ(CountCalls("FSOUND_Init"), 3);
    EXPECT_TRUE(manager.IsInitialised());
}

TEST_F(SoundManagerTest, NoRateStartsAndEverythingStillAnswers) {
    // More failures than the search has tries, so it runs through the whole list and gives up
    // after 24.
    host::InjectSoundFailure("FSOUND_Init", 1000, host::SoundFailure::Fail);
    EXPECT_EQ(manager.Init(false, 22050, false), host::E_FAIL);
    EXPECT_FALSE(manager.IsInitialised());
    EXPECT_EQ(CountCalls("FSOUND_Init"), 24);
    EXPECT_EQ(manager.PlayEffect("sound\\tone.wav", Pak(), false, 0, 100), host::E_FAIL);
    EXPECT_EQ(manager.PlayMusic(kModule, nullptr, true, false), host::E_FAIL);
    manager.PauseAll();
    manager.ResumeAll();
    // With nothing started Shutdown answers 1, which is not an error code.
    EXPECT_EQ(manager.Shutdown(), 1);
}

TEST_F(SoundManagerTest, FaultInsideTheLibraryCountsAsAFailedCall) {
    Start();
    const int faults = SoundGuardFaults();
    // A fault while playing or setting the volume still counts as a played effect, since the
    // sample was loaded; a fault while loading does not. The loading case has to come last,
    // because it marks the name as failed.
    struct Case { const char* call; bool loaded; } cases[] = {
        {"FSOUND_PlaySound", true}, {"FSOUND_SetVolume", true}, {"FSOUND_Sample_Load", false}};
    for (const Case& c : cases) {
        // Empties the cache so that each round loads the sample again.
        manager.Effects().ReleaseAll();
        const std::string name = std::string("sound\\tone.wav");
        host::InjectSoundFailure(c.call, 1, host::SoundFailure::Fault);
        const host::HRESULT r = manager.PlayEffect(name.c_str(), Pak(), false, 0, 99);
        EXPECT_EQ(r, c.loaded ? 0 : host::E_FAIL) << c.call;
        if (!c.loaded)
            break;  // the cache remembers the name as failed from here on
    }
    EXPECT_FALSE(manager.IsEffectPlaying("sound\\tone.wav"));
    // One fault per case, each caught and counted.
    EXPECT_EQ(SoundGuardFaults(), faults + 3);
    host::InjectSoundFailure("FMUSIC_LoadSongEx", 1, host::SoundFailure::Fault);
    EXPECT_EQ(manager.PlayMusic(kModule, nullptr, true, false), host::E_FAIL);
    // The injected fault was spent on the first call, and the failed name may be tried again.
    EXPECT_EQ(manager.PlayMusic(kModule, nullptr, true, false), 0);
}

} // namespace

TEST_F(SoundManagerTest, PlayListPlaysItsTracksInTurn) {
    Start();
    // An empty name is refused and adds no track, so the list is still empty for the next two
    // checks.
    EXPECT_FALSE(manager.AddTrack("", Pak()));
    EXPECT_EQ(manager.PlayTrack(0), host::E_INVALIDARG) << "no tracks yet";
    EXPECT_EQ(manager.NextTrack(), host::E_INVALIDARG);
    ASSERT_TRUE(manager.AddTrack("music\\song.it", Pak()));
    ASSERT_TRUE(manager.AddTrack(kModule, nullptr));
    // Adding does not open the file; a missing one is noticed only when its turn comes.
    ASSERT_TRUE(manager.AddTrack("music\\missing.it", Pak()));
    EXPECT_EQ(manager.TrackCount(), 3);

    EXPECT_EQ(manager.PlayTrack(1), 0);
    EXPECT_TRUE(manager.IsPlayingList());
    EXPECT_EQ(manager.CurrentMusic(), kModule);
    EXPECT_TRUE(manager.IsMusicPlaying());
    EXPECT_FALSE(manager.UpdatePlayList()) << "the track still plays";
    EXPECT_EQ(manager.PreviousTrack(), 0);
    EXPECT_EQ(manager.CurrentMusic(), "music\\song.it");
    // Three tracks have the indices 0 to 2. A refused index leaves track 0 current, as the steps
    // below need.
    EXPECT_EQ(manager.PlayTrack(3), host::E_INVALIDARG);

    // A track that played out is followed by the next; one that cannot be played is passed over.
    SoundRecord* song = static_cast<SoundRecord*>(manager.Music().Find("music\\song.it"));
    ASSERT_NE(song, nullptr);
    // Stopped on the record itself and not through the manager, so to the manager it looks like a
    // track that reached its end.
    song->Stop();
    EXPECT_FALSE(manager.IsMusicPlaying());
    manager.PauseAll();
    EXPECT_FALSE(manager.UpdatePlayList()) << "not while paused";
    manager.ResumeAll();
    EXPECT_TRUE(manager.UpdatePlayList());
    EXPECT_EQ(manager.CurrentTrack(), 1);
    // Track 1 came from a plain file, so it is held as the stream and not in the music cache.
    manager.StreamRecord()->Stop();
    EXPECT_TRUE(manager.UpdatePlayList());
    // After track 1 comes 2, which cannot be opened, and then the list wraps round to 0.
    EXPECT_EQ(manager.CurrentTrack(), 0) << "the missing track was passed over";

    manager.StopPlayList();
    EXPECT_FALSE(manager.IsPlayingList());
    // Ending the list also clears the current piece, so the same music can be asked for again.
    EXPECT_TRUE(manager.CurrentMusic().IsEmpty());
    EXPECT_FALSE(manager.UpdatePlayList());
    manager.ClearTracks();
    EXPECT_EQ(manager.TrackCount(), 0);
}

TEST_F(SoundManagerTest, TrackedChannelsArePausedAndLetGoWhenFinished) {
    Start();
    SoundRecord tone;
    const std::vector<uint8_t> wav = ToneWav();
    ASSERT_TRUE(tone.LoadSample(wav.data(), (uint32_t)wav.size()));
    // Playing comes before tracking, because the record has no running channel to follow until
    // then.
    tone.Play(true);
    ASSERT_TRUE(manager.TrackChannel(tone));
    EXPECT_EQ(manager.TrackedChannelCount(), 1);
    manager.PauseAll();
    EXPECT_EQ(LastCall("FSOUND_SetPaused"), "FSOUND_SetPaused " + std::to_string(tone.m_channel) + " 1");
    manager.ResumeAll();
    // The tone loops, so it cannot finish by itself during the test.
    EXPECT_EQ(manager.ReleaseFinishedChannels(), 0) << "still playing";
    tone.Stop();
    // The result is the number of channels let go in this call.
    EXPECT_EQ(manager.ReleaseFinishedChannels(), 1);
    EXPECT_EQ(manager.TrackedChannelCount(), 0);

    tone.Play(true);
    manager.TrackChannel(tone);
    manager.StopTrackedChannels();
    EXPECT_EQ(manager.TrackedChannelCount(), 0);
    EXPECT_FALSE(tone.IsPlaying()) << "stopped through the tracked copy";
    // The copies were borrowed: the record still owns its sample.
    EXPECT_NE(tone.m_sample, nullptr);
    // This record belongs to the test and not to a cache, so the test frees it before the library
    // shuts down.
    tone.Free();
}

TEST_F(SoundManagerTest, SpectrumOfTheMixedOutputShowsTheTone) {
    float bands[512];
    // Before Init there is nothing to measure, so no bands are filled, and switching the spectrum
    // on fails too.
    EXPECT_EQ(manager.GetSpectrum(bands, 512), 0) << "no library yet";
    EXPECT_FALSE(manager.SetSpectrumEnabled(true));
    Start();
    EXPECT_EQ(manager.GetSpectrum(bands, 512), 0) << "off until asked for";
    ASSERT_TRUE(manager.SetSpectrumEnabled(true));
    ASSERT_EQ(manager.PlayEffect("sound\\tone.wav", Pak(), true, 0, 100), 0);
    // The tone is a 500 Hz square wave; at the mixer's rate its band is 500 * 1024 / rate. The mixer runs on its
    // own clock, so wait (bounded) until it has mixed a full window.
    const int rate = host::FSOUND_GetOutputRate();
    ASSERT_GT(rate, 0);
    // At a rate of 22050, for example, 512000 / 22050 is 23 after cutting.
    const int expected = 500 * 1024 / rate;
    int loudest = -1;
    // At most 300 waits of 10 ms, about three seconds. The next band is accepted too, because the
    // exact position, 23.2 in that example, lies between two bands.
    for (int wait = 0; wait < 300 && loudest != expected && loudest != expected + 1; ++wait) {
        SDL_Delay(10);
        ASSERT_EQ(manager.GetSpectrum(bands, 512), 512);
        loudest = (int)(std::max_element(bands, bands + 512) - bands);
    }
    EXPECT_TRUE(loudest == expected || loudest == expected + 1) << loudest << " for " << expected;
    EXPECT_GT(bands[loudest], 0.1f);
    // Levels are scaled so that they do not pass 1.
    EXPECT_LE(bands[loudest], 1.0f);
    // Folded into 8 bands, the tone lies in the lowest.
    ASSERT_EQ(manager.GetSpectrum(bands, 8), 8);
    // Each of the 8 bands covers 64 of the 512, so a peak near 23 falls into the first.
    EXPECT_EQ(std::max_element(bands, bands + 8) - bands, 0);
    EXPECT_EQ(manager.GetSpectrum(bands, 0), 0);
    EXPECT_TRUE(manager.SetSpectrumEnabled(false));
    // Once switched off, it answers 0 bands again, as it did before it was switched on.
    EXPECT_EQ(manager.GetSpectrum(bands, 512), 0);
}
