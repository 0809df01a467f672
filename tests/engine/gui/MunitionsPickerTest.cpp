// Munitions picker: turns passing from tank to tank, computers picking at random the moment their turn comes, the
// inventory list following the tank whose turn it is, taps on the two lists, and a picker without tanks.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Random.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/gui/MunitionsPicker.h"
#include "game/app/TankMunitions.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"
#include "tests/engine/gui/TinyFont.h"

namespace {

// A pool of named weapons and tanks of given levels (0 human, above 0 computer), laid out on a 90 x 60 screen:
// inventory list at (0, 5), pool list at (30, 5), each 30 x 55 with rows of kTinyCell.
class Picker : public ::testing::Test {
protected:
    void Build(int weaponCount, const std::vector<int>& levels)
    {
        MakeTinyFont(font);
        font.SetLineSpacing(0);
        ASSERT_EQ(screen.Create(90, 60), 1);
        screen.Clear();
        picker.Setup(&screen, &font, 0, 0, 90, 60);
        picker.SetColours(0x1234, 0x4321, 0x07E0);
        picker.SetTanks(&source);     // an empty tank list when there are no levels
        for (int i = 0; i < weaponCount; ++i) {
            weapons.emplace_back(new WeaponDef);
            weapons.back()->m_name = ("W" + std::to_string(i)).c_str();
            picker.AddToPool(weapons.back().get(), nullptr);
        }
        for (size_t i = 0; i < levels.size(); ++i) {
            tanks.emplace_back(new Tank);
            tanks.back()->m_name = ("T" + std::to_string(i)).c_str();
            tanks.back()->m_level = levels[i];
            tanks.back()->m_selected = 3;
            tankArray.Append(tanks.back().get());
        }
    }
    std::string Inventory(int tank) const
    {
        std::string names;
        for (const WeaponDef* w : tanks[tank]->m_inventory) {
            names += std::string(w->m_name.c_str()) + " ";
        }
        return names;
    }
    std::string Pool() const
    {
        std::string names;
        for (int i = 0; i < picker.m_poolList.Count(); ++i) {
            names += std::string(picker.m_poolList.TextAt(i).c_str()) + " ";
        }
        return names;
    }
    static int PoolRowY(int row) { return 5 + kTinyCell * (row + 1) + 1; }    // below the top arrow row

    BitmapFont font;
    Surface screen;
    MunitionsPicker picker;
    std::vector<std::unique_ptr<WeaponDef>> weapons;
    std::vector<std::unique_ptr<Tank>> tanks;
    GrowArray<Tank*> tankArray;
    TankMunitions source{&tankArray};
};

} // namespace

TEST_F(Picker, AHumanPickIsFollowedAtOnceByTheComputerAndTheTurnRestsWithTheNextHuman)
{
    Build(4, {0, 3, 0});
    SRand(7);
    const int computerRow = Rand() % 3;
    const char* const afterHuman[] = {"W0", "W2", "W3"};
    SRand(7);

    picker.m_poolList.SetSelection(1);
    picker.PickSelected();
    EXPECT_EQ(Inventory(0), "W1 ");
    EXPECT_EQ(tanks[0]->m_selected, 0);
    EXPECT_EQ(Inventory(1), std::string(afterHuman[computerRow]) + " ");
    EXPECT_EQ(tanks[1]->m_selected, 0);
    EXPECT_EQ(picker.CurrentTank(), 2);
    EXPECT_EQ(picker.m_poolList.Count(), 2);
    EXPECT_EQ(picker.m_picks.Count(), 0);       // tank 2 owns nothing yet
    EXPECT_FALSE(picker.IsDone());

    // Tank 2 taps the first pool row; the turn returns to tank 0, whose inventory the left list then shows.
    const std::string first = picker.m_poolList.TextAt(0).c_str();
    EXPECT_EQ(picker.Tap(40, PoolRowY(0)), 0);
    EXPECT_EQ(Inventory(2), first + " ");
    EXPECT_EQ(picker.CurrentTank(), 0);
    ASSERT_EQ(picker.m_picks.Count(), 1);
    EXPECT_STREQ(picker.m_picks.TextAt(0).c_str(), "W1");

    // The last weapon: the computer's turn comes with an empty pool and the sharing is done.
    picker.m_poolList.SetSelection(0);
    picker.PickSelected();
    EXPECT_TRUE(picker.IsDone());
    EXPECT_EQ(picker.m_poolList.Count(), 0);
    EXPECT_EQ(tanks[0]->m_inventory.Count() + tanks[1]->m_inventory.Count() + tanks[2]->m_inventory.Count(), 4);
}

TEST_F(Picker, ComputersShareOutTheWholePoolInTurnsFromOneRandomPick)
{
    Build(7, {2, 5, 1});
    picker.PickRandom();
    EXPECT_TRUE(picker.IsDone());
    EXPECT_EQ(Pool(), "");
    EXPECT_EQ(tanks[0]->m_inventory.Count(), 3);
    EXPECT_EQ(tanks[1]->m_inventory.Count(), 2);
    EXPECT_EQ(tanks[2]->m_inventory.Count(), 2);
    std::vector<int> given(7, 0);
    for (const auto& tank : tanks) {
        for (const WeaponDef* w : tank->m_inventory) {
            for (int i = 0; i < 7; ++i) {
                given[i] += w == weapons[i].get();
            }
        }
    }
    EXPECT_EQ(given, std::vector<int>(7, 1));
}

TEST_F(Picker, PickAllRandomEmptiesThePoolForHumansToo)
{
    Build(5, {0, 4});
    picker.PickAllRandom();
    EXPECT_TRUE(picker.IsDone());
    EXPECT_EQ(picker.m_poolList.Count(), 0);
    EXPECT_EQ(tanks[0]->m_inventory.Count(), 3);
    EXPECT_EQ(tanks[1]->m_inventory.Count(), 2);
}

TEST_F(Picker, NoSelectionOrATapOffThePoolRowsPicksNothing)
{
    Build(3, {0, 0});
    picker.PickSelected();
    EXPECT_EQ(picker.Tap(40, 5 + 1), ListBoxUp);        // the pool's top arrow row
    picker.m_poolList.SetSelection(-1);
    EXPECT_EQ(picker.Tap(85, 30), ListBoxMiss);         // beside both lists
    EXPECT_EQ(picker.Tap(10, PoolRowY(0)), ListBoxMiss);    // an empty inventory row
    picker.PickSelected();
    EXPECT_EQ(Pool(), "W0 W1 W2 ");
    EXPECT_EQ(picker.CurrentTank(), 0);
    EXPECT_EQ(Inventory(0), "");
    EXPECT_EQ(Inventory(1), "");
    EXPECT_FALSE(picker.IsDone());
}

TEST_F(Picker, WithoutTanksNothingIsPickedAndNothingIsDone)
{
    Build(3, {});
    picker.PickRandom();
    picker.PickAllRandom();                             // must return: nobody can empty the pool
    picker.m_poolList.SetSelection(1);
    picker.PickSelected();
    picker.Tap(40, PoolRowY(0));
    picker.Draw();
    EXPECT_EQ(Pool(), "W0 W1 W2 ");
    EXPECT_FALSE(picker.IsDone());

    // The same after Reset, which lets go of the tanks and empties both lists.
    Build(0, {0});
    picker.Reset();
    picker.AddToPool(weapons[0].get(), nullptr);
    picker.PickAllRandom();
    EXPECT_EQ(Pool(), "W0 ");
    EXPECT_EQ(Inventory(0), "");
}

TEST_F(Picker, DrawShowsTheCurrentTanksNameOverItsInventory)
{
    Build(2, {0, 0});
    tanks[0]->m_name = "A";
    picker.Draw();
    // The title bar in the lists' background; the name centred at a sixth of the width (15), 3 px wide.
    EXPECT_EQ(screen.Row(3)[60], 0x1234);
    EXPECT_EQ(screen.Row(0)[0], 0x0000);                // its black frame
    EXPECT_EQ(screen.Row(1)[14], kTinyInk);
    EXPECT_EQ(screen.Row(1)[16], kTinyInk);
    EXPECT_NE(screen.Row(1)[13], kTinyInk);
    EXPECT_NE(screen.Row(1)[17], kTinyInk);
}
