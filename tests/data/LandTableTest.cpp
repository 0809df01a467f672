// land.txt has a table for every background of the landscape table (and the fallback), with layers and weather.
#include "DataPak.h"

#include <gtest/gtest.h>

namespace {

// Checks the text files of data.pak for the structure their readers need. For land.txt, TableLines
// fetches the block of each listed background and Fields splits its lines, which are either
// weather or layers; the chat files are scanned byte by byte for line ends and TABs.
TEST(LandTable, EveryBackgroundHasLayersAndItsPicture) {
    std::string text = DataPak::Get().Text("land.txt");
    ASSERT_FALSE(text.empty());
    int weatherLines = 0;
    for (const char* bg : {"bg\\08.jpg", "bg\\18.jpg", "bg\\20.jpg", "bg\\15.jpg"}) {
        EXPECT_TRUE(DataPak::Get().Has(bg)) << bg;
        std::vector<std::string> lines;
        ASSERT_TRUE(TableLines(text, bg, lines)) << bg;
        int layers = 0;
        for (const std::string& line : lines) {
            std::vector<std::string> f = Fields(line);
            ASSERT_FALSE(f.empty());
            // A weather line has three fields with the kind in the second. It skips the layer
            // checks, which expect a picture name and a depth from 0 to 255.
            if (f[0] == "weather") {
                ASSERT_EQ(f.size(), 3u) << line;
                EXPECT_TRUE(f[1] == "rain" || f[1] == "snow") << line;
                ++weatherLines;
                continue;
            }
            ++layers;
            EXPECT_TRUE(DataPak::Get().Has("land\\" + f[0])) << f[0];
            ASSERT_EQ(f.size(), 2u) << line;
            int depth = std::atoi(f[1].c_str());
            EXPECT_TRUE(depth >= 0 && depth < 256) << line;
        }
        EXPECT_GE(layers, 2) << bg;
    }
    // Counted over all four tables together, so a single background may have no weather.
    EXPECT_GE(weatherLines, 2);
    // No table name may occur before its own table (the game takes the first occurrence).
    for (const char* bg : {"bg\\08.jpg", "bg\\18.jpg", "bg\\20.jpg", "bg\\15.jpg"})
        EXPECT_EQ(text.find(bg), text.rfind(bg)) << bg;
}

TEST(LandTable, ChatFilesAreCrLfLinesOfText) {
    for (const char* name : {"chat death.txt", "chat taunt.txt", "chat post fire.txt"}) {
        std::string text = DataPak::Get().Text(name);
        ASSERT_GT(text.size(), 100u) << name;
        size_t lines = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                // Testing i first keeps text[i - 1] in range when the file begins with a line end.
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << name << " at " << i;
                ++lines;
            }
            EXPECT_NE(text[i], '\t');
        }
        EXPECT_GE(lines, 20u) << name;
    }
    std::string about = DataPak::Get().Text("about.txt");
    EXPECT_NE(about.find("Kabolter"), std::string::npos);
    EXPECT_NE(about.find("\r\n"), std::string::npos);
}

}  // namespace
