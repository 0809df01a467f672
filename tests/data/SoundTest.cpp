// Every sound of the pak and every module of music\ loads through SDL2_mixer (dummy audio driver); the two
// looped effects repeat without a jump.
#include "DataPak.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Fixture for the tests that need SDL2_mixer: gtest makes a new object for each TEST_F, so each
// one opens the audio device afresh and closes it again, even after a failed assertion.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before SDL_Init, which picks the audio driver from this variable; the last
        // argument replaces a value already set.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MOD);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

TEST_F(Mixer, EverySoundEffectLoads) {
    int sounds = 0;
    for (const std::string& name : DataPak::Get().Names()) {
        // A search from the back limited to position 0 can match only at the start, so this is a
        // prefix test.
        if (name.rfind("sound\\", 0) != 0) continue;
        std::vector<uint8_t> bytes = DataPak::Get().Read(name);
        // An ASSERT, because the header bytes read below (up to index 35) need a file longer than
        // the 44-byte header.
        ASSERT_GT(bytes.size(), 44u) << name;
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WAVE") << name;
        EXPECT_EQ(bytes[34] | bytes[35] << 8, 16) << name << ": bits per sample";
        // The RWops reads straight from bytes, which must stay alive during the load; the final 1
        // makes the loader close the RWops.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        EXPECT_TRUE(chunk) << name << ": " << Mix_GetError();
        if (chunk) {
            EXPECT_GT(chunk->alen, 1000u) << name;
            Mix_FreeChunk(chunk);
        }
        ++sounds;
    }
    // Without a lower limit the test would pass when no name starts with the prefix.
    EXPECT_GE(sounds, 45);
}

TEST_F(Mixer, EveryModuleLoadsAsATrackerModule) {
    for (const ManifestLine& m : ReadManifest()) {
        if (m.where != "music") continue;
        std::string path = std::string(KABOLTER_BIN_DIR) + "/music/" + m.name;
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_TRUE(music) << path << ": " << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD) << m.name;
        EXPECT_EQ(Mix_PlayMusic(music, -1), 0) << m.name;
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
}

// A looped effect: the step from its last sample to its first is no larger than its ordinary steps.
TEST(SoundLoops, WrapWithoutAJump) {
    for (const char* name : {"sound\\tank moving.wav", "sound\\jet.wav"}) {
        std::vector<uint8_t> b = DataPak::Get().Read(name);
        ASSERT_GT(b.size(), 1000u);
        std::vector<int> s;
        // Samples are low byte first and the cast restores the sign: FF FF gives 65535, then -1.
        // The i + 1 test drops an odd last byte.
        for (size_t i = 44; i + 1 < b.size(); i += 2) s.push_back(int16_t(b[i] | b[i + 1] << 8));
        long long sum = 0;
        int largest = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            int d = std::abs(s[i] - s[i - 1]);
            sum += d;
            largest = std::max(largest, d);
        }
        int wrap = std::abs(s.front() - s.back());
        EXPECT_LE(wrap, largest) << name;
        // One loud step inside the effect could hide a click from the check above, so the wrap is
        // also held against the mean step: a mean of 100 allows 664.
        EXPECT_LE(wrap, int(sum / long(s.size() - 1)) * 6 + 64) << name;
    }
}

}  // namespace
