// The weapon table: every behaviour code, the names and types the rules look for, a sensible economy, and every
// path it names present in the pak.
#include "DataPak.h"

#include "game/app/Game.h"
#include "game/world/WeaponDef.h"

#include <gtest/gtest.h>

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
        EXPECT_TRUE(pak.Has("icons\\12x12\\" + LowerCase(name) + ".bmp")) << name;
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
