// Beam weapons: the segment test, one hit per tank however many stamps pass it, never the owner, and the reach of
// short and long beams.
#include "WorldTestKit.h"
#include "game/world/Beams.h"

using worldtest::World;

TEST(BeamsTest, SegmentPointDistanceCases) {
  const Vector2 a(0.0f, 0.0f), b(10.0f, 0.0f);
  struct Case { const char* name; Vector2 p, s0, s1; bool ok; float d2; } cases[] = {
      {"middle", Vector2(5, 3), a, b, true, 9.0f},
      {"exactly at the end", Vector2(10, 2), a, b, true, 4.0f},
      {"exactly at the start", Vector2(0, 1), a, b, true, 1.0f},
      {"before the start", Vector2(-0.5f, 0), a, b, false, 0.0f},
      {"beyond the end", Vector2(10.5f, 0), a, b, false, 0.0f},
      {"segment too short", Vector2(0, 0), a, Vector2(0.05f, 0.05f), false, 0.0f},
  };
  for (const Case& c : cases) {
    float d2 = -1.0f;
    EXPECT_EQ(SegmentPointDistance(c.p, c.s0, c.s1, &d2), c.ok) << c.name;
    if (c.ok) {
      EXPECT_NEAR(d2, c.d2, 1e-4f) << c.name;
    }
  }
}

TEST(BeamsTest, PointerListHelpers) {
  GrowArray<Tank*> src, dst;
  Tank* t[3] = {reinterpret_cast<Tank*>(0x10), reinterpret_cast<Tank*>(0x20), reinterpret_cast<Tank*>(0x30)};
  for (Tank* p : t)
    src.Append(p);
  ASSERT_TRUE(CopyPointerList(dst, src));
  RemovePointer(dst, t[0]);
  RemovePointer(dst, t[0]);
  ASSERT_EQ(dst.Count(), 2);
  EXPECT_EQ(dst[0], t[1]);
  EXPECT_EQ(FindPointer(dst, t[2]), 1);
  EXPECT_EQ(FindPointer(dst, t[0]), -1);
  GrowArray<Tank*> empty;
  ASSERT_TRUE(CopyPointerList(dst, empty));
  EXPECT_EQ(dst.Count(), 0);
}

namespace {

// A beam world: the owner at x 40, targets further right, a mask 20 wide and 4 high that is all beam, fired along
// row 152, two rows into the ground.
struct BeamWorld : World {
  BeamWorld() : World(600, 200, 150) {
    mask.Create(20, 4);
    mask.Fill(0);
    owner = AddTank(1, 40.0f);
    beam = Weapon("Laser", {{WvDamage, 100.0f}, {WvExtType, (float)ExtLongBeam}});
    shot = new Shot;
    shot->m_weapon = beam;
    shot->m_owner = owner;
    shot->m_pos = Vector2(40.0f, 147.0f);
  }
  ~BeamWorld() { delete shot; }
  void Fire(bool repeat) { game->FireBeam(shot, &mask, 40, 152, 0.0f, 2.0f, 0.0f, 1.0f, repeat); }

  Surface mask;
  Tank* owner;
  WeaponDef* beam;
  Shot* shot;
};

}  // namespace

TEST(BeamsTest, LongBeamHitsEveryTankOnceAndNeverItsOwner) {
  BeamWorld w;
  Tank* near = w.AddTank(2, 150.0f);    // straddles two stamps: 130..150 and 150..170
  Tank* far = w.AddTank(3, 421.0f);
  Tank* off = w.AddTank(3, 300.0f);
  off->m_pos.y = 100.0f;                // well above the beam
  w.Fire(true);
  EXPECT_FLOAT_EQ(w.owner->m_health, 1000.0f);
  EXPECT_FLOAT_EQ(near->m_health, 900.0f);
  EXPECT_FLOAT_EQ(far->m_health, 900.0f);
  EXPECT_FLOAT_EQ(off->m_health, 1000.0f);
  // The land was cut along the whole aim line, up to the land's edge.
  EXPECT_GT(w.game->m_landscape.HeightAt(590), 150);
}

TEST(BeamsTest, ShortBeamReachesOneBeamLength) {
  BeamWorld w;
  Tank* inside = w.AddTank(2, 58.0f);
  Tank* beyond = w.AddTank(2, 150.0f);
  w.Fire(false);
  EXPECT_FLOAT_EQ(inside->m_health, 900.0f);
  EXPECT_FLOAT_EQ(beyond->m_health, 1000.0f);
  EXPECT_FLOAT_EQ(w.owner->m_health, 1000.0f);
}

TEST(BeamsTest, WithoutAMaskNothingHappens) {
  BeamWorld w;
  Tank* target = w.AddTank(2, 58.0f);
  w.game->FireBeam(w.shot, nullptr, 40, 147, 0.0f, 2.0f, 0.0f, 1.0f, true);
  EXPECT_FLOAT_EQ(target->m_health, 1000.0f);
}
