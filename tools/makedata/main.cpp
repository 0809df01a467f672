// makedata: generates every picture, font, sound and tune of the game into a staging folder (and the music into
// the program's music folder), checks the result against the manifest and the tables, and can draw a contact
// sheet of every picture. `makedata --help` lists the options; an output folder must always be named.
#include "Art.h"
#include "DataSet.h"
#include "FontMaker.h"
#include "Mockup.h"
#include "MusicMaker.h"
#include "SoundMaker.h"
#include "Tables.h"

#include <png.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

// Runs the whole generation in a fixed order: options, folders, tables, pictures, sounds and
// music, then the checks, the clean-up of old files and the contact sheet. Pictures and sounds go
// through one DataSet and music through another, and their Written() lists are what the checks
// compare with the manifest and the weapon table. The clean-up and the new record come after the
// checks, so a run with missing names changes neither. ContactSheet draws from the entries
// collected in the picture set and saves through WritePng or the set's BMP writer.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so a failure in any write call below
    // also ends in this clean-up. The file and both structs are set before it and must not be
    // reassigned later.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are passed straight from the buffer, which must hold w * h * 3 bytes without padding.
    for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(&rgb[size_t(y) * w * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may be written as late as the close, so a full disk can show up here first.
    return std::fclose(f) == 0;
}

// Every picture scaled up (small ones by whole factors, big ones down to fit), keyed parts on a checkerboard,
// with its name below, packed in rows.
bool ContactSheet(const DataSet& set, FontMaker& fonts, const std::string& path, const std::string& only) {
    const int sheetW = 2400, pad = 10, labelH = 14;
    struct Placed {
        // Points into set.Sheet(), so those entries must stay where they are until drawing ends.
        const SheetEntry* e;
        // scale10 is the scale in tenths: 10 is original size, 60 six times larger, 5 half size.
        int x, y, w, h, scale10;
    };
    std::vector<Placed> placed;
    int x = pad, y = pad, rowH = 0;
    for (const SheetEntry& e : set.Sheet()) {
        if (!only.empty() && e.name.compare(0, only.size(), only) != 0) continue;
        int scale10 = 10;
        int longest = std::max(e.width, e.height);
        // Wide strips are tested first and by width. Among the rest, a longest side of 201 to 520
        // keeps its size, and 1024 gives 5200 / 1024 = 5, half size.
        if (e.width > 1200) scale10 = 10 * 1200 / e.width;  // font strips
        else if (longest <= 16) scale10 = 60;
        else if (longest <= 40) scale10 = 40;
        else if (longest <= 90) scale10 = 30;
        else if (longest <= 200) scale10 = 20;
        else if (longest > 520) scale10 = 10 * 520 / longest;
        // Fonts are drawn at least at double size, whatever the width rule chose, so that glyphs
        // stay readable; the wrapping below makes up for the length.
        if (e.name.rfind("fonts\\", 0) == 0) scale10 = std::max(scale10, 20);
        int w = e.width * scale10 / 10, h = e.height * scale10 / 10;
        if (e.name.rfind("fonts\\", 0) == 0 && w > sheetW - 2 * pad) {
            // Long strips are wrapped into several bands, counted in source columns as they are drawn.
            int srcBandW = (sheetW - 2 * pad) * 10 / scale10;
            // Rounded up so the last part gets a band. At double size a band holds 1190 source
            // columns, so a strip of 3000 needs three; with 20 rows that is 3 * 40 + 2 * 4 = 128
            // pixels of height.
            int bands = (e.width + srcBandW - 1) / srcBandW;
            h = h * bands + (bands - 1) * 4;
            w = sheetW - 2 * pad;
        }
        if (x + w > sheetW - pad) {
            x = pad;
            y += rowH + labelH + pad;
            rowH = 0;
        }
        // A narrow picture gets room for its whole name, so labels never run into the next picture.
        std::vector<uint8_t> cov;
        int labelW = 0, labelHeight = 0;
        fonts.RenderLine(e.name.c_str(), 11, cov, labelW, labelHeight);
        const int cellW = std::max(w, labelW);
        // The x > pad test stops a long label from starting a new row when the row is still empty.
        if (x + cellW > sheetW - pad && x > pad) {
            x = pad;
            y += rowH + labelH + pad;
            rowH = 0;
        }
        placed.push_back({&e, x, y, w, h, scale10});
        x += cellW + pad;
        rowH = std::max(rowH, h);
    }
    int sheetH = y + rowH + labelH + pad;
    std::vector<uint8_t> rgb(size_t(sheetW) * sheetH * 3, 40);
    auto put = [&](int px, int py, uint8_t r, uint8_t g, uint8_t b) {
        // Pixels outside the sheet are dropped here, so the drawing loops, labels included, need
        // no edge tests.
        if (px < 0 || py < 0 || px >= sheetW || py >= sheetH) return;
        uint8_t* p = &rgb[(size_t(py) * sheetW + px) * 3];
        p[0] = r, p[1] = g, p[2] = b;
    };
    for (const Placed& p : placed) {
        const SheetEntry& e = *p.e;
        bool font = e.name.rfind("fonts\\", 0) == 0;
        int bandW = sheetW - 2 * pad;
        // The band width must be worked out as in the first pass, or the bands would not fit the
        // height reserved there. A font strip that was not wrapped comes out as one band.
        int srcBandW = font ? bandW * 10 / p.scale10 : e.width;
        int bands = font ? (e.width + srcBandW - 1) / srcBandW : 1;
        int bandH = e.height * p.scale10 / 10;
        for (int band = 0; band < bands; ++band)
            for (int yy = 0; yy < bandH; ++yy)
                for (int xx = 0; xx < (font ? bandW : p.w); ++xx) {
                    // Fonts are mapped back through the scale, as their placed width is the band
                    // and not the strip. Other pictures use the ratio of the real to the placed
                    // size, which keeps sx and sy inside the source.
                    int sx = font ? band * srcBandW + xx * 10 / p.scale10 : xx * e.width / p.w;
                    int sy = font ? yy * 10 / p.scale10 : yy * e.height / p.h;
                    // A band is scanned over its full width, so the columns beyond the end of a
                    // strip are left as background.
                    if (sx >= e.width || sy >= e.height) continue;
                    const uint8_t* s = &e.rgb[(size_t(sy) * e.width + sx) * 3];
                    int ox = p.x + xx, oy = p.y + band * (bandH + 4) + yy;
                    // Magenta counts as see-through just for keyed entries; in others it is drawn
                    // as it is.
                    bool key = e.keyed && s[0] == 255 && s[1] == 0 && s[2] == 255;
                    // Tanks are shown in a team colour, as the game paints them.
                    uint8_t team[3] = {s[0], s[1], s[2]};
                    if (e.name.rfind("tanks\\", 0) == 0 && s[0] == s[2] && ((s[0] == 197 && s[1] == 194) || (s[0] == 98 && s[1] == 97))) {
                        bool dark = s[0] == 99;
                        team[0] = dark ? 120 : 240, team[1] = dark ? 20 : 40, team[2] = dark ? 16 : 32;
                        s = team;
                    }
                    if (key) {
                        // The squares are 8 pixels wide in sheet coordinates, so they keep their
                        // size whatever the picture's scale.
                        uint8_t c = ((ox / 8 + oy / 8) & 1) ? 70 : 100;
                        put(ox, oy, c, c, uint8_t(c + 10));
                    } else {
                        put(ox, oy, s[0], s[1], s[2]);
                    }
                }
        std::vector<uint8_t> cov;
        int lw = 0, lh = 0;
        fonts.RenderLine(e.name.c_str(), 11, cov, lw, lh);
        for (int yy = 0; yy < lh; ++yy)
            for (int xx = 0; xx < lw; ++xx) {
                uint8_t c = cov[size_t(yy) * lw + xx];
                // Coverage blends from the sheet's grey of 40 up to 240, 250, 220 at 255. Zero
                // coverage leaves the pixel alone.
                if (c) put(p.x + xx, p.y + p.h + 1 + yy, uint8_t(40 + c * 200 / 255), uint8_t(40 + c * 210 / 255), uint8_t(40 + c * 180 / 255));
            }
    }
    // The match is exact and in lower case; any other ending is written as PNG.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0) {
        DataSet tmp("");
        // Opening the file for writing shows early whether the path can be created.
        FILE* test = std::fopen(path.c_str(), "wb");
        if (!test) return false;
        std::fclose(test);
        // Reuse the BMP writer through a data set rooted at the sheet's folder.
        size_t slash = path.find_last_of('/');
        DataSet one(slash == std::string::npos ? "." : path.substr(0, slash));
        return one.BmpRgb(slash == std::string::npos ? path : path.substr(slash + 1), sheetW, sheetH, rgb, false);
    }
    return WritePng(path, sheetW, sheetH, rgb);
}

// The two %s are filled in order by the data folder and the manifest path, so a new default in the
// text needs its argument in the same place. main prints this to stderr after an error and to
// stdout for --help.
void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: makedata [options] OUTPUT_FOLDER\n"
                 "       makedata [options] --out STAGE_FOLDER [--music MUSIC_FOLDER]\n"
                 "Generates every picture, font and sound of the game into OUTPUT_FOLDER and its tracker modules into\n"
                 "OUTPUT_FOLDER/music (folders are made as needed), then checks them against the manifest and the\n"
                 "tables. The build runs it itself; run it by hand to look at the art.\n"
                 "  --out DIR             the pictures, fonts and sounds (instead of OUTPUT_FOLDER)\n"
                 "  --music DIR           the tracker modules (default: the music folder inside the output)\n"
                 "  --data DIR            weapons.txt and land.txt (default %s)\n"
                 "  --manifest FILE       the names the game loads (default %s)\n"
                 "  --fonts DIR           the TrueType fonts (default /usr/share/fonts/truetype/dejavu)\n"
                 "  --contact-sheet FILE  also draws every picture and battle mock-ups into one .png or .bmp\n"
                 "  --only PREFIX         the contact sheet shows only pictures whose names begin so\n"
                 "  --record FILE         the list of generated files; files of an earlier list not made again are\n"
                 "                        removed from the output\n"
                 "  --help                this text\n",
                 MAKEDATA_SOURCE_DIR "/data", MAKEDATA_SOURCE_DIR "/tools/makedata/manifest.txt");
}

// An empty string means not given: outDir then takes the plain argument, musicDir is derived from
// outDir, and an empty sheet or record skips that step. MAKEDATA_SOURCE_DIR must be a string
// literal, as it is joined to the literals beside it.
struct Options {
    std::string dataDir = MAKEDATA_SOURCE_DIR "/data";
    std::string manifestPath = MAKEDATA_SOURCE_DIR "/tools/makedata/manifest.txt";
    std::string outDir, musicDir;
    std::string fontDir = "/usr/share/fonts/truetype/dejavu";
    std::string sheet, only, record;
};

// False (with a message) for an unknown option, an option without its value, or no output folder at all: the
// tool never writes into whatever folder it happens to be started in.
bool ParseOptions(int argc, char** argv, Options* o, bool* help) {
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Help ends the parsing at once, so arguments after it are not checked, while an error
        // before it is still reported.
        if (a == "--help" || a == "-h") {
            *help = true;
            return true;
        }
        // Every option that takes a value maps to its field here; a new one needs a branch in this
        // chain and a line in Usage.
        std::string* value = a == "--data" ? &o->dataDir : a == "--manifest" ? &o->manifestPath
                           : a == "--out" ? &o->outDir : a == "--music" ? &o->musicDir
                           : a == "--fonts" ? &o->fontDir : a == "--contact-sheet" ? &o->sheet
                           : a == "--only" ? &o->only : a == "--record" ? &o->record : nullptr;
        if (value) {
            // An empty argument is refused like a missing one, but a value that starts with a dash
            // is accepted as it stands.
            if (i + 1 >= argc || !*argv[i + 1]) {
                std::fprintf(stderr, "makedata: %s needs a value\n", a.c_str());
                return false;
            }
            *value = argv[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "makedata: unknown option %s\n", a.c_str());
            return false;
        } else if (output.empty()) {
            output = a;
        } else {
            std::fprintf(stderr, "makedata: one output folder only (%s, then %s)\n", output.c_str(), a.c_str());
            return false;
        }
    }
    // --out wins over a plain folder argument when both are given.
    if (o->outDir.empty()) o->outDir = output;
    if (o->outDir.empty()) {
        std::fprintf(stderr, "makedata: no output folder given\n");
        return false;
    }
    // This must follow the lines that settle outDir, because the default is built from it.
    if (o->musicDir.empty()) o->musicDir = o->outDir + "/music";
    return true;
}

// Makes the folder and the folders above it; false when a part cannot be made.
bool MakeFolders(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        // Each slash and the end of the path close one prefix: "a/b/c" is handled as "a", "a/b"
        // and "a/b/c". Starting at 1 keeps the leading slash of an absolute path from giving an
        // empty name.
        if (i < path.size() && path[i] != '/') continue;
        const std::string part = path.substr(0, i);
        struct stat st;
        if (stat(part.c_str(), &st) == 0) {
            // A plain file in the way counts as a failure, since no folder can be made below it.
            if (!S_ISDIR(st.st_mode)) return false;
        } else if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool help = false;
    if (!ParseOptions(argc, argv, &o, &help)) {
        Usage(stderr);
        return 2;
    }
    if (help) {
        Usage(stdout);
        return 0;
    }
    for (const std::string* folder : {&o.outDir, &o.musicDir})
        if (!MakeFolders(*folder)) {
            std::fprintf(stderr, "makedata: cannot make the folder %s (%s)\n", folder->c_str(), std::strerror(errno));
            return 1;
        }
    const std::string& dataDir = o.dataDir;
    const std::string& manifestPath = o.manifestPath;
    const std::string& outDir = o.outDir;
    const std::string& musicDir = o.musicDir;
    const std::string& fontDir = o.fontDir;
    const std::string& sheet = o.sheet;
    const std::string& only = o.only;
    const std::string& record = o.record;
    SetTextFontFolder(fontDir);

    std::string weaponsText, landText;
    std::vector<WeaponRow> weapons;
    if (!ReadFile(dataDir + "/weapons.txt", weaponsText) || !ReadWeaponRows(weaponsText, weapons)) {
        std::fprintf(stderr, "makedata: cannot read the weapon table in %s/weapons.txt\n", dataDir.c_str());
        return 1;
    }
    if (!ReadFile(dataDir + "/land.txt", landText)) {
        std::fprintf(stderr, "makedata: cannot read %s/land.txt\n", dataDir.c_str());
        return 1;
    }
    std::vector<ManifestEntry> manifest;
    if (!ReadManifest(manifestPath, manifest)) {
        std::fprintf(stderr, "makedata: cannot read %s\n", manifestPath.c_str());
        return 1;
    }

    // Each set has its own root, so the music folder may lie outside the output folder.
    DataSet out(outDir), music(musicDir);
    FontMaker fonts(fontDir);
    if (!fonts.Ok()) {
        std::fprintf(stderr, "makedata: FreeType did not start\n");
        return 1;
    }
    for (int i = 0; i < kFontStyleCount; ++i)
        if (!fonts.Make(out, kFontStyles[i])) return 1;
    MakeHudPictures(out);
    MakeGuiPictures(out);
    MakePanelPictures(out);
    MakeLogoPictures(out);
    MakeTankPictures(out);
    MakeEffectPictures(out);
    MakeSkyPictures(out);
    // These names serve twice: as block names in land.txt and, for the contact sheet, as the
    // backgrounds of the mock-ups. Their order sets the order of the layer names.
    std::vector<std::string> backgrounds = {"bg\\08.jpg", "bg\\18.jpg", "bg\\20.jpg", "bg\\15.jpg"};
    MakeLandPictures(out, LandLayers(landText, backgrounds));
    MakeWeaponPictures(out, weapons);

    // A set, so a sound that is both built in and named by several weapons is made once.
    std::set<std::string> sounds(kSoundNames, kSoundNames + kSoundNameCount);
    for (const WeaponRow& w : weapons) {
        if (!w.soundFire.empty()) sounds.insert(w.soundFire);
        if (!w.soundHit.empty()) sounds.insert(w.soundHit);
    }
    // The results are not looked at one by one; the Failed() test below covers both sets after all
    // the work is done.
    for (const std::string& s : sounds) MakeSound(out, s);
    for (int i = 0; i < kMusicNameCount; ++i) MakeMusic(music, kMusicNames[i]);
    if (out.Failed() || music.Failed()) return 1;

    // Every name the game loads must now exist (the hand-written tables are copied beside by the build).
    std::set<std::string> made(out.Written().begin(), out.Written().end());
    std::set<std::string> madeMusic(music.Written().begin(), music.Written().end());
    int missing = 0;
    for (const ManifestEntry& e : manifest) {
        bool table = e.name.size() > 4 && e.name.compare(e.name.size() - 4, 4, ".txt") == 0;
        // The second manifest column decides where to look: "music" means the music set, anything
        // else the picture and sound set.
        bool ok = table || (e.where == "music" ? madeMusic.count(e.name) : made.count(e.name));
        if (!ok) {
            std::fprintf(stderr, "makedata: nothing generated for %s\n", e.name.c_str());
            // Missing names are counted and the loop goes on, so one run reports them all.
            ++missing;
        }
    }
    for (const WeaponRow& w : weapons) {
        // expBitmap is compared as written, while flareBmp gets its folder put in front. An empty
        // cell stays empty and is skipped, as a weapon need not have either.
        std::string paths[] = {w.expBitmap, w.flareBmp.empty() ? "" : "flares\\" + w.flareBmp};
        for (const std::string& p : paths)
            if (!p.empty() && !made.count(p)) {
                std::fprintf(stderr, "makedata: weapon %s names %s, which is not generated\n", w.name.c_str(), p.c_str());
                ++missing;
            }
    }
    if (missing) return 1;
    // Files a previous run generated and this one did not (renamed or dropped) are removed from the stage, so the
    // archive never carries stale entries; the list of this run replaces the old one.
    if (!record.empty()) {
        std::string old;
        // On the first run there is no list yet, so nothing is removed.
        if (ReadFile(record, old)) {
            size_t i = 0;
            while (i < old.size()) {
                size_t j = old.find('\n', i);
                if (j == std::string::npos) j = old.size();
                std::string name = old.substr(i, j - i);
                i = j + 1;
                // Names with ".." are passed over, so a listed path cannot climb out of the output
                // folder that way. Only names absent from this run are deleted.
                if (!name.empty() && !made.count(name) && name.find("..") == std::string::npos) std::remove(out.PathOf(name).c_str());
            }
        }
        FILE* f = std::fopen(record.c_str(), "wb");
        if (f) {
            // The record holds the picture and sound set; music files are not listed and so are
            // not cleaned up either.
            for (const std::string& name : made) std::fprintf(f, "%s\n", name.c_str());
            std::fclose(f);
        }
    }
    // This comes after made was filled, so nothing the mock-ups add to the set reaches the record.
    if (!sheet.empty()) {
        // Mock-ups of a battle on each background, composed from what was generated.
        for (const std::string& bg : backgrounds) {
            std::vector<std::string> lines;
            std::vector<std::pair<std::string, int>> layers;
            if (BlockLines(landText, bg, lines))
                for (const std::string& l : lines) {
                    std::vector<std::string> f = SplitTabs(l);
                    // The second cell is read as a number, with text counting as 0. Rows without
                    // it are left out of the mock-up, though LandLayers accepts them.
                    if (f.size() >= 2 && f[0] != "weather") layers.push_back({f[0], std::atoi(f[1].c_str())});
                }
            // A background without a block in land.txt still gets its mock-up, with no layers.
            AddBattleMockup(out, bg, layers);
        }
    }
    if (!sheet.empty() && !ContactSheet(out, fonts, sheet, only)) {
        std::fprintf(stderr, "makedata: cannot write the contact sheet %s\n", sheet.c_str());
        return 1;
    }
    std::printf("makedata: %zu files in %s, %zu modules in %s\n", out.Written().size(), outDir.c_str(),
                music.Written().size(), musicDir.c_str());
    return 0;
}
