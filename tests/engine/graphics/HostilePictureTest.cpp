// The one check every hostile picture file goes through; the BMP and TGA tests list the files.
#include "DecodeResult.h"

TEST_P(HostilePicture, FailsWithoutPixels)
{
    const DecodeResult r = RunDecoder(GetParam().decoder, GetParam().file);
    EXPECT_EQ(r.hr, host::E_FAIL);
    EXPECT_FALSE(r.gotPixels);
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.height, 0);
}
