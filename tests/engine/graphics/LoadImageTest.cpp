// LoadImage and the picture loader over the data files: the decoder chosen by the name, failures that attach
// nothing, and the cache handing out one Surface per name.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include "CodecFixtures.h"
#include "engine/graphics/ImageCodecs.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/LoadImage.h"
#include "engine/graphics/Surface.h"
#include "engine/platform/DataFiles.h"
#include "host/HostFiles.h"

using codec_fixtures::MakeBmp;
using codec_fixtures::MakeTga;

namespace {

// Makes a temporary folder the program folder and allows loose files only, so a name resolves to
// what the test wrote and not to a pak entry. These settings are process-wide, hence the saved
// values and their return in TearDown.
class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kabolter-pictures-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        host::SetProgramFolder((m_dir + "/").c_str());
        // The setters hand back the previous state, which TearDown needs to undo the change.
        m_oldPak = SetPakSourceEnabled(false);
        m_oldLoose = SetLooseFileSourceEnabled(true);
    }
    void TearDown() override
    {
        SetPakSourceEnabled(m_oldPak);
        SetLooseFileSourceEnabled(m_oldLoose);
        host::SetProgramFolder(nullptr);
        const std::string cmd = "rm -rf '" + m_dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos) {
            // Creates one folder level only. The result is ignored because the folder may already
            // exist; a real problem shows up at fopen.
            mkdir((m_dir + "/" + name.substr(0, slash)).c_str(), 0700);
        }
        FILE* f = fopen((m_dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        fclose(f);
    }
    // A 2 x 1 JPEG written through SaveJpeg and read back as bytes.
    std::vector<uint8_t> JpegBytes()
    {
        const uint16_t pixels[2] = {0xFFFF, 0xFFFF};
        const std::string path = m_dir + "/made.jpg";
        // EXPECT and not ASSERT, since ASSERT can only be used in functions returning void. If the
        // file is missing, the loop below ends at once and the result is empty.
        EXPECT_EQ(SaveJpeg(path.c_str(), pixels, 2, 1, 90), host::S_OK);
        std::vector<uint8_t> out;
        FILE* f = fopen(path.c_str(), "rb");
        for (int c; f != nullptr && (c = fgetc(f)) != EOF;) {
            out.push_back(uint8_t(c));
        }
        if (f != nullptr) {
            fclose(f);
        }
        // Removed so that the folder holds only the pictures a test wrote on purpose.
        remove(path.c_str());
        return out;
    }
    std::string m_dir;
    bool m_oldPak = false;
    bool m_oldLoose = false;
};

// Pixels are stored blue, green, red, so 0, 0, 255 is red; the fourth byte pads the BMP row to a
// multiple of four. The TGA pixel 255, 0, 0 is blue and needs no padding.
const std::vector<uint8_t> kRedBmp = MakeBmp(1, 1, 24, 0, {}, {0, 0, 255, 0});
const std::vector<uint8_t> kBlueTga = MakeTga(2, 1, 1, 24, {255, 0, 0});

} // namespace

TEST_F(PictureFiles, DecoderIsChosenByASearchOfTheWholeName)
{
    Write("red.bmp", kRedBmp);
    Write("blue.tga", kBlueTga);
    Write("shots.jpg/white.bmp", JpegBytes()); // ".jpg" in the folder part still means JPEG
    Write("blue.tga.bak", kBlueTga);

    struct Case {
        const char* name;
        int         width;
        uint16_t    first;
    };
    // The third file holds JPEG bytes under a .bmp name, so it loads only if ".jpg" in the folder
    // part wins. Its width of 2 sets it apart from the other pictures.
    const Case cases[] = {
        {"red.bmp", 1, 0xF800},
        {"blue.tga", 1, 0x001F},
        {"shots.jpg\\white.bmp", 2, 0xFFFF},
        {"blue.tga.bak", 1, 0x001F},
    };
    for (const Case& c : cases) {
        Surface s;
        ASSERT_EQ(LoadImage(c.name, &s, nullptr), host::S_OK) << c.name;
        EXPECT_EQ(s.Width(), c.width) << c.name;
        EXPECT_EQ(s.Height(), 1) << c.name;
        ASSERT_NE(s.Pixels(), nullptr);
        EXPECT_EQ(s.Pixels()[0], c.first) << c.name;
    }
}

TEST_F(PictureFiles, FailuresAttachNothing)
{
    Write("bad.bmp", std::vector<uint8_t>(kRedBmp.begin(), kRedBmp.end() - 2));
    // After the start marker comes a segment with a length field of 0, less than the two bytes the
    // field itself takes.
    Write("bad.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0});
    for (const char* name : {"bad.bmp", "bad.jpg", "missing.bmp"}) {
        Surface s;
        EXPECT_TRUE(host::Failed(LoadImage(name, &s, nullptr))) << name;
        EXPECT_EQ(s.Pixels(), nullptr) << name;
        EXPECT_EQ(s.Width(), 0) << name;
    }
    Surface s;
    EXPECT_EQ(LoadImage(nullptr, &s, nullptr), host::E_INVALIDARG);
}

TEST_F(PictureFiles, CacheDecodesEachPictureOnceAndRemembersFailures)
{
    Write("red.bmp", kRedBmp);
    ResourceCache cache(&g_imageLoader, 32);
    void* first = nullptr;
    void* second = nullptr;
    // Acquire answers 0 when it loads the picture and 1 when the name is already held; both calls
    // give the same pointer.
    EXPECT_EQ(cache.Acquire("red.bmp", &first, nullptr), 0);
    EXPECT_EQ(cache.Acquire("red.bmp", &second, nullptr), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(static_cast<Surface*>(first)->Pixels()[0], 0xF800);

    void* none = nullptr;
    const host::HRESULT missing = cache.Acquire("late.bmp", &none, nullptr);
    EXPECT_TRUE(host::Failed(missing));
    // Once failed, the name is not looked for again, even when the file turns up.
    Write("late.bmp", kRedBmp);
    EXPECT_EQ(cache.Acquire("late.bmp", &none, nullptr), host::E_FAIL);
    EXPECT_EQ(none, nullptr);
    // The failed name is remembered but not counted as a held picture.
    EXPECT_EQ(cache.Count(), 1);
    // One Release empties the cache although the picture was acquired twice, so acquisitions are
    // not counted.
    EXPECT_EQ(cache.Release("red.bmp", nullptr), 0);
    EXPECT_EQ(cache.Count(), 0);
}

TEST_F(PictureFiles, GameCacheHoldsSurfaces)
{
    Write("blue.tga", kBlueTga);
    void* handle = nullptr;
    ASSERT_TRUE(host::Succeeded(g_imageCache.Acquire("blue.tga", &handle, nullptr)));
    EXPECT_EQ(static_cast<Surface*>(handle)->Pixels()[0], 0x001F);
    // Releases by handle with no name, the other way to call it, and takes the test's picture out
    // of the game-wide cache.
    EXPECT_EQ(g_imageCache.Release(nullptr, handle), 0);
}
