// The weapon table: every behaviour code, the names and types the rules look for, a sensible economy, and every
// path it names present in the pak.
#include "DataPak.h"

#include "game/app/Game.h"
#include "engine/graphics/ImageCodecs.h"
#include "game/world/WeaponDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

using Row = std::map<std::string, std::string>;

float Num(const Row& r, const char* key, float fallback = 0) {
    auto it = r.find(key);
    return it == r.end() || it->second.empty() ? fallback : float(std::atof(it->second.c_str()));
}

std::string Txt(const Row& r, const char* key) {
    auto it = r.find(key);
    return it == r.end() ? std::string() : it->second;
}

const Row* Named(const std::vector<Row>& rows, const std::string& name) {
    for (const Row& r : rows)
        if (Txt(r, "name") == name) return &r;
    return nullptr;
}

class WeaponTable : public ::testing::Test {
protected:
    void SetUp() override {
        text = DataPak::Get().Text("weapons.txt");
        rows = WeaponRows(text);
        ASSERT_GE(rows.size(), 35u);
    }
    std::string text;
    std::vector<Row> rows;
};

TEST_F(WeaponTable, ParticleEffectsComeFirstWithTheirKeys) {
    std::vector<std::string> lines;
    ASSERT_TRUE(TableLines(text, "ParticleEffectTable", lines));
    ASSERT_GT(lines.size(), 1u);
    std::vector<std::string> header = Fields(lines[0]);
    for (const char* key : {"name", "posVar", "density", "minv", "maxv", "minlife", "maxlife", "minTheta", "maxTheta",
                            "colorVar", "colorr", "colorg", "colorb"})
        EXPECT_NE(std::find(header.begin(), header.end(), key), header.end()) << key;
    EXPECT_LT(text.find("ParticleEffectTable"), text.find("WeaponTable"));
    // Each table name occurs once, so the game's first-occurrence search finds the right block.
    EXPECT_EQ(text.find("WeaponTable"), text.rfind("WeaponTable"));
    EXPECT_EQ(text.find("ParticleEffectTable"), text.rfind("ParticleEffectTable"));
}

TEST_F(WeaponTable, UsesEveryBehaviourCode) {
    std::set<int> codes;
    for (const Row& r : rows) codes.insert(int(Num(r, "extType")));
    for (int c = 0; c <= 18; ++c) EXPECT_TRUE(codes.count(c)) << "extType " << c;
}

TEST_F(WeaponTable, HoldsTheNamesAndTypesTheRulesTest) {
    const Row* shell = Named(rows, "Shell");
    ASSERT_TRUE(shell);
    EXPECT_EQ(Txt(*shell, "type"), "Shell");
    EXPECT_EQ(Num(*shell, "cost"), 0);
    for (const char* name : {"Cannon", "Shotgun", "Bomb", "Machine Gun", "Sentry Minigun"}) EXPECT_TRUE(Named(rows, name)) << name;
    EXPECT_EQ(Num(*Named(rows, "Sentry Minigun"), "extType"), 18);
    std::set<std::string> types;
    for (const Row& r : rows) types.insert(Txt(r, "type"));
    for (const char* type : {"Shell", "Utility", "Organic", "NUKE", "Cleaner"}) EXPECT_TRUE(types.count(type)) << type;
    std::set<std::string> names;
    for (const Row& r : rows) EXPECT_TRUE(names.insert(Txt(r, "name")).second) << "duplicate " << Txt(r, "name");
}

TEST_F(WeaponTable, HasEveryKindOfShot) {
    bool cluster = false, bomblets = false, volley = false, spread = false, fallout = false, dirt = false, beamMask = true;
    for (const Row& r : rows) {
        cluster |= Num(r, "cluNum") > 1;
        bomblets |= Num(r, "batSec") > 0;
        volley |= Num(r, "sucNum") > 0;
        spread |= Num(r, "spawn") > 1 && Num(r, "spread") > 0;
        fallout |= Num(r, "iradiate") > 0 && Num(r, "irTime") > 0;
        dirt |= Num(r, "earth") > 0;
        int ext = int(Num(r, "extType"));
        if (ext == 5 || ext == 6) beamMask &= !Txt(r, "rayMask").empty();
        for (const char* ref : {"cluName", "batName"})
            if (!Txt(r, ref).empty()) { EXPECT_TRUE(Named(rows, Txt(r, ref))) << Txt(r, "name") << " names " << Txt(r, ref); }
    }
    EXPECT_TRUE(cluster && bomblets && volley && spread && fallout && dirt && beamMask);
}

// Only the Shell is free; items cost something; a Nuke costs more than a Bomb, which costs more than a Cannon.
TEST_F(WeaponTable, IsPricedIntoAnEconomy) {
    for (const Row& r : rows)
        if (Txt(r, "name") != "Shell") { EXPECT_GT(Num(r, "cost"), 0) << Txt(r, "name"); }
    EXPECT_LT(Num(*Named(rows, "Cannon"), "cost"), Num(*Named(rows, "Bomb"), "cost"));
    EXPECT_LT(Num(*Named(rows, "Bomb"), "cost"), Num(*Named(rows, "Nuke"), "cost"));
    float maxCost = 0;
    for (const Row& r : rows) maxCost = std::max(maxCost, Num(r, "cost"));
    EXPECT_EQ(maxCost, Num(*Named(rows, "Nuke"), "cost"));
}

TEST_F(WeaponTable, EveryPathItNamesIsInThePak) {
    DataPak& pak = DataPak::Get();
    for (const Row& r : rows) {
        std::string name = Txt(r, "name");
        // The weapon list and the depot lay their rows out for a 12 x 12 icon.
        const std::string icon = "icons\\12x12\\" + LowerCase(name) + ".bmp";
        std::vector<uint8_t> bytes = pak.Read(icon);
        uint16_t* px = nullptr;
        int32_t w = 0, h = 0;
        EXPECT_EQ(DecodeBmp(bytes.data(), bytes.size(), &px, &w, &h), 0) << icon;
        delete[] px;
        EXPECT_EQ(w, 12) << icon;
        EXPECT_EQ(h, 12) << icon;
        for (const char* key : {"bitmap", "rayMask", "rayColor"})
            if (!Txt(r, key).empty()) { EXPECT_TRUE(pak.Has("weapons\\" + Txt(r, key))) << name << " " << key; }
        if (!Txt(r, "flareBmp").empty()) { EXPECT_TRUE(pak.Has("flares\\" + Txt(r, "flareBmp"))) << name; }
        if (!Txt(r, "expBitmap").empty()) { EXPECT_TRUE(pak.Has(Txt(r, "expBitmap"))) << name; }
        for (const char* key : {"soundFire", "soundHit"})
            if (!Txt(r, key).empty()) { EXPECT_TRUE(pak.Has("sound\\" + Txt(r, key))) << name << " " << key; }
        // A land shape needs its bitmap; a sentry or mine layer needs nothing else.
        if (int(Num(r, "extType")) == 15) { EXPECT_FALSE(Txt(r, "bitmap").empty()) << name; }
    }
}

// Every icon tells its weapon apart from every other: the shapes on them (pixels well off the icon's middle
// brightness) differ in a good number of places, so no two weapons share a picture or a near-copy of one.
TEST_F(WeaponTable, EveryIconHasAShapeOfItsOwn) {
    DataPak& pak = DataPak::Get();
    std::vector<std::pair<std::string, std::vector<bool>>> shapes;
    for (const Row& r : rows) {
        const std::string icon = "icons\\12x12\\" + LowerCase(Txt(r, "name")) + ".bmp";
        std::vector<uint8_t> bytes = pak.Read(icon);
        uint16_t* px = nullptr;
        int32_t w = 0, h = 0;
        ASSERT_EQ(DecodeBmp(bytes.data(), bytes.size(), &px, &w, &h), 0) << icon;
        ASSERT_EQ(w * h, 144) << icon;
        std::vector<int> luma(144);
        for (int i = 0; i < 144; ++i)
            luma[i] = (px[i] >> 11) * 8 * 3 + ((px[i] >> 5) & 63) * 4 * 6 + (px[i] & 31) * 8;
        delete[] px;
        std::vector<int> sorted(luma);
        std::sort(sorted.begin(), sorted.end());
        const int middle = sorted[72];
        std::vector<bool> shape(144);
        for (int i = 0; i < 144; ++i) shape[i] = std::abs(luma[i] - middle) > 250;
        shapes.push_back({Txt(r, "name"), shape});
    }
    for (size_t a = 0; a < shapes.size(); ++a)
        for (size_t b = a + 1; b < shapes.size(); ++b) {
            int differ = 0;
            for (int i = 0; i < 144; ++i) differ += shapes[a].second[i] != shapes[b].second[i];
            EXPECT_GE(differ, 12) << shapes[a].first << " and " << shapes[b].first;
        }
}

// The columns in the units the rules use them in, on a 480 x 640 screen (blast scale = explosion factor x
// sqrt(480 x 640) / 600, from 0.75 "Small" to 1.5 "Massive").
const float kNormalBlast = 0.9238f, kMassiveBlast = 1.5f * 0.9238f;

// A blast scatters (int)(R x R x 3.14 x iradiate) fallout specks over its disc, and every speck lying inside a tank
// costs it irDmg each second for irTime seconds: a cloud of some hundreds, never a million.
TEST_F(WeaponTable, FalloutIsACloudOfSpecks) {
    for (const Row& r : rows) {
        const float k = Num(r, "iradiate");
        if (k <= 0) continue;
        SCOPED_TRACE(Txt(r, "name"));
        const float normal = Num(r, "radius", 20) * kNormalBlast, massive = Num(r, "radius", 20) * kMassiveBlast;
        EXPECT_GE(int(normal * normal * 3.14f * k), 100);
        EXPECT_LE(int(massive * massive * 3.14f * k), 3000);
        // Dozens of specks lie under a tank near ground zero, so each may cost only a point or two a second.
        EXPECT_GT(Num(r, "irDmg"), 0);
        EXPECT_LE(Num(r, "irDmg"), 2);
        EXPECT_GE(Num(r, "irTime"), 2);
        EXPECT_LE(Num(r, "irTime"), 12);
    }
}

// Children leave at cluStart, cluStart - step, ... (step = (cluEnd - cluStart) / cluNum; y grows downward, so
// 270 is straight up). A shell bursting on the ground throws them up out of the crater, not into the land; an
// airburst, bursting at the top of its flight, rains them down.
TEST_F(WeaponTable, ClustersFanOutOfTheBlast) {
    for (const Row& r : rows) {
        const int n = int(Num(r, "cluNum"));
        const float start = Num(r, "cluStart"), end = Num(r, "cluEnd", 360);
        if (n < 2 || end - start >= 360) continue;
        SCOPED_TRACE(Txt(r, "name"));
        const bool airburst = int(Num(r, "extType")) == 13;
        const float step = (end - start) / n;
        for (int i = 0; i < n; ++i) {
            const float up = -std::sin((start - i * step) * 3.14159265f / 180.0f);
            if (airburst) { EXPECT_LT(up, 0.1f) << "child " << i; }
            else { EXPECT_GT(up, 0.2f) << "child " << i; }
        }
        // The common offset of one explosion is (-0.5 .. 0.5) x cluVariance degrees: zero, or a visible turn.
        const float variance = Num(r, "cluVariance");
        EXPECT_TRUE(variance == 0 || (variance >= 6 && variance <= 60)) << variance;
    }
}

// "earth" is the radius of the heap of dirt a blast drops (times the blast scale): the heap stands twice that high,
// enough to bury a tank, not a tower over the sky.
TEST_F(WeaponTable, DirtHeapsBuryTanksWithoutTowers) {
    for (const Row& r : rows) {
        const float earth = Num(r, "earth");
        if (earth <= 0) continue;
        SCOPED_TRACE(Txt(r, "name"));
        EXPECT_GE(2 * earth * kNormalBlast, 28 * 0.8f);      // a hi-res tank body is 28 x 0.8 rows high
        EXPECT_LE(2 * earth * kMassiveBlast, 90);
    }
}

// muzzleSmoke is the speed of the 30 puffs a launch leaves at the muzzle (each axis within +-muzzleSmoke pixels per
// game-time unit, for a life of 15 units): a volley launch uses 2, a cloud of a few tank lengths at most.
TEST_F(WeaponTable, MuzzleSmokeStaysByTheTank) {
    for (const Row& r : rows) {
        SCOPED_TRACE(Txt(r, "name"));
        EXPECT_LE(Num(r, "muzzleSmoke") * 15, 60);
        EXPECT_LE(Num(r, "flareSize"), 1);     // the tail flare's scale of a 64-pixel glow
    }
}

// A short beam cuts one mask length from the muzzle: it must reach past the neighbouring tanks (bodies up to
// 56 x 0.8 pixels wide on a hi-res screen), a long beam repeats its mask along the whole aim line.
TEST_F(WeaponTable, ShortBeamsReachPastTheNextTank) {
    int beams = 0;
    for (const Row& r : rows) {
        if (int(Num(r, "extType")) != 6) continue;
        SCOPED_TRACE(Txt(r, "name"));
        std::vector<uint8_t> bytes = DataPak::Get().Read("weapons\\" + Txt(r, "rayMask"));
        uint16_t* px = nullptr;
        int32_t w = 0, h = 0;
        ASSERT_EQ(DecodeBmp(bytes.data(), bytes.size(), &px, &w, &h), 0);
        delete[] px;
        EXPECT_GE(w, 3 * 56 * 0.8f);
        ++beams;
    }
    EXPECT_GT(beams, 0);
}

}  // namespace

namespace {

// The game's own loader reads the table: every row becomes a definition, with every behaviour code among them.
TEST(WeaponLoader, ReadsEveryRowWithEveryBehaviour) {
    std::string text = DataPak::Get().Text("weapons.txt");
    size_t rows = WeaponRows(text).size();
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back(0);
    int before = g_game.m_weapons.Count(), effectsBefore = g_game.m_particleEffects.Count();
    ASSERT_EQ(g_game.ParseWeaponDefinitions(buf.data()), 0);
    ASSERT_EQ(size_t(g_game.m_weapons.Count() - before), rows);
    EXPECT_EQ(g_game.m_particleEffects.Count() - effectsBefore, 8);
    std::set<int> codes;
    for (int i = before; i < g_game.m_weapons.Count(); ++i) codes.insert(g_game.m_weapons[i]->Ext());
    for (int c = 0; c <= 18; ++c) EXPECT_TRUE(codes.count(c)) << "extType " << c;
    for (int i = 0; i < g_game.m_weapons.Count(); ++i) {
        const WeaponDef* w = g_game.m_weapons[i];
        if (w->m_type == "Organic") { EXPECT_EQ(w->m_enabled, 0) << w->m_name.c_str(); }
    }
}

}  // namespace
